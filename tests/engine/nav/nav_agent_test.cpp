// Navigation: the bake at scene load, paths, and agents walking, stopping, re-binding and
// meeting unreachable destinations.

#include "engine/nav/nav_mesh_modifier_volume.h"
#include "nav_test_world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lantern::test {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return Contains(l, part); }));
}

TEST(NavMesh, IsBakedFromTheStaticCollidersWhenTheSceneLoadsAndLogsItsTime) {
    LogCapture log;
    NavTestWorld w;
    w.Load([](NavTestWorld& t) {
        t.Room();
        t.Agent("Walker", Vector3(0, 0, -5));
    });
    ASSERT_NE(w.nav->Mesh(), nullptr);
    ASSERT_EQ(CountContaining(log.Infos(), "[NavMesh] Baked 'Test': 3 colliders,"), 1);
    EXPECT_TRUE(Contains(log.Infos().front(), " ms"));
    // The path from one side of the wall to the other goes through the gap.
    const NavMeshPath path = w.nav->Mesh()->CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5));
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    bool throughGap = false;
    for (const Vector3& c : path.corners)
        throughGap = throughGap || (c.x > 3.0f && c.x < 5.0f && std::fabs(c.z) < 1.0f);
    EXPECT_TRUE(throughGap);
    EXPECT_GT(path.Length(), 10.5f);
    // The agent's own collider was not baked: its place is walkable.
    EXPECT_TRUE(w.nav->Mesh()->SamplePosition(Vector3(0, 0, -5), 0.1f));
    // Nothing is walkable inside the wall, and the walls keep the agent radius off.
    auto inWall = w.nav->Mesh()->SamplePosition(Vector3(0, 0, 0), 0.1f);
    EXPECT_FALSE(inWall);
}

TEST(NavMesh, ModifiersAndSettingsChangeWhatIsBaked) {
    NavTestWorld w;
    w.Load([](NavTestWorld& t) {
        t.Room();
        // The left wall marked as left out: the wall is open there.
        t.wallLeft->AddComponent<NavMeshModifier>()->mode = NavMeshModifierMode::Exclude;
        // A settings object asking for a wide agent: 1.2 m radius does not fit the 2 m gap.
        t.world.CreateObject("Settings").AddComponent<NavMeshSettings>()->settings.agentRadius =
            1.2f;
    });
    ASSERT_NE(w.nav->Mesh(), nullptr);
    EXPECT_NEAR(w.nav->Mesh()->AgentRadius(), 1.2f, 1e-6f);
    const NavMeshPath path = w.nav->Mesh()->CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_LT(path.Length(), 10.5f);  // straight through where the left wall was
    // The walls keep 1.2 m off the mesh now.
    EXPECT_FALSE(w.nav->Mesh()->SamplePosition(Vector3(7, 0, 1.0f), 0.2f));
    EXPECT_TRUE(w.nav->Mesh()->SamplePosition(Vector3(7, 0, 2.4f), 0.2f));
}

TEST(NavMesh, AModifierVolumeKeepsTheMeshAndTheAgentsRadiusOffItsBox) {
    NavTestWorld w;
    w.Load([](NavTestWorld& t) {
        t.Room();
        GameObject& go = t.world.CreateObject("Keep Out");
        go.GetTransform().SetPosition(Vector3(0, 1, -5));
        go.AddComponent<NavMeshModifierVolume>()->size = Vector3(2, 2, 2);
        t.world.CreateObject("Off").AddComponent<NavMeshModifierVolume>()->SetEnabled(false);
    });
    const NavMesh& mesh = *w.nav->Mesh();
    EXPECT_FALSE(mesh.SamplePosition(Vector3(0, 0, -5), 0.3f));
    EXPECT_FALSE(mesh.SamplePosition(Vector3(0, 0, -3.8f), 0.1f)) << "within the radius of it";
    EXPECT_TRUE(mesh.SamplePosition(Vector3(0, 0, -3.0f), 0.1f));
    const NavMeshPath path = mesh.CalculatePath(Vector3(-3, 0, -5), Vector3(3, 0, -5));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_GT(path.Length(), 6.5f);  // round the box, not through it
    // The disabled volume at the origin keeps nothing out.
    EXPECT_TRUE(mesh.SamplePosition(Vector3(0, 0, 2), 0.1f));
}

TEST(NavMeshAgent, WalksAroundTheWallThroughTheGapAndStopsWithinItsStoppingDistance) {
    NavTestWorld w;
    NavMeshAgent* agent = nullptr;
    w.Load([&](NavTestWorld& t) {
        t.Room();
        agent = &t.Agent("Walker", Vector3(0, 0, -5));
    });
    agent->SetStoppingDistance(0.5f);
    const Vector3 goal(0, 0, 5);
    ASSERT_TRUE(agent->SetDestination(goal));
    float widest = 0;
    bool wentThroughWall = false;
    for (int i = 0; i < 400 && agent->HasPath(); ++i) {
        w.Steps(1);
        const Vector3 p = agent->GetTransform().Position();
        widest = std::max(widest, p.x);
        wentThroughWall = wentThroughWall || (std::fabs(p.z) < 0.3f && (p.x < 3.0f || p.x > 5.0f));
        if (i == 20) {
            EXPECT_GT(agent->Velocity().Magnitude(), 1.0f);
            EXPECT_GT(agent->RemainingDistance(), 8.0f);
            // It faces where it walks.
            EXPECT_GT(Vector3::Dot(agent->GetTransform().Forward(), agent->Velocity().Normalized()),
                      0.9f);
        }
    }
    EXPECT_FALSE(agent->HasPath());
    EXPECT_GT(widest, 3.0f);
    EXPECT_FALSE(wentThroughWall);
    const float left = Vector3::Distance(agent->GetTransform().Position(), goal);
    EXPECT_LE(left, 0.5f + 0.01f);
    EXPECT_GT(left, 0.3f);  // it stopped at its stopping distance, not on the goal
    EXPECT_EQ(agent->Velocity(), Vector3::Zero());
    EXPECT_EQ(agent->Velocity().Magnitude(), 0.0f);
    w.Steps(10);
    EXPECT_EQ(agent->Velocity(), Vector3::Zero());
}

TEST(NavMeshAgent, DisabledMovedAndEnabledItCarriesOnFromItsNewPlace) {
    NavTestWorld w;
    NavMeshAgent* agent = nullptr;
    w.Load([&](NavTestWorld& t) {
        t.Room();
        agent = &t.Agent("Walker", Vector3(-6, 0, -5));
    });
    const Vector3 goal(8, 0, 6);
    agent->SetDestination(goal);
    w.Steps(30);
    agent->SetEnabled(false);
    EXPECT_EQ(agent->Velocity(), Vector3::Zero());
    agent->GetTransform().SetPosition(Vector3(8, 0, -6));
    w.Steps(5);
    EXPECT_TRUE(Vector3::Approximately(agent->GetTransform().Position(), Vector3(8, 0, -6), 1e-4f));
    agent->SetEnabled(true);
    float lowestX = 100;
    for (int i = 0; i < 400 && agent->HasPath(); ++i) {
        w.Steps(1);
        lowestX = std::min(lowestX, agent->GetTransform().Position().x);
    }
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(Vector3::Distance(agent->GetTransform().Position(), goal), 0.1f);
    EXPECT_GT(lowestX, 2.5f);  // it went from where it was put, not from where it had been
    EXPECT_EQ(agent->Velocity(), Vector3::Zero());
}

TEST(NavMeshAgent, StoppedAgentsStandWithZeroVelocityAndResume) {
    NavTestWorld w;
    NavMeshAgent* agent = nullptr;
    w.Load([&](NavTestWorld& t) {
        t.Room();
        agent = &t.Agent("Walker", Vector3(0, 0, -8));
    });
    agent->SetDestination(Vector3(0, 0, -2));
    w.Steps(25);
    agent->SetIsStopped(true);
    w.Steps(40);
    EXPECT_EQ(agent->Velocity(), Vector3::Zero());
    const Vector3 held = agent->GetTransform().Position();
    w.Steps(10);
    EXPECT_TRUE(Vector3::Approximately(agent->GetTransform().Position(), held, 1e-5f));
    agent->SetIsStopped(false);
    w.Steps(200);
    EXPECT_LT(Vector3::Distance(agent->GetTransform().Position(), Vector3(0, 0, -2)), 0.1f);
}

TEST(NavMeshAgent, AnUnreachableDestinationLeadsToTheNearestReachablePointWithOneLine) {
    LogCapture log;
    NavTestWorld w;
    NavMeshAgent* agent = nullptr;
    w.Load([&](NavTestWorld& t) {
        t.Room();
        // A closed pen on the far side: walkable inside, but cut off.
        t.Box("PenN", Vector3(-6, 1, 9.8f), Vector3(4, 2, 0.4f));
        t.Box("PenS", Vector3(-6, 1, 4.2f), Vector3(4, 2, 0.4f));
        t.Box("PenW", Vector3(-8.2f, 1, 7), Vector3(0.4f, 2, 6));
        t.Box("PenE", Vector3(-3.8f, 1, 7), Vector3(0.4f, 2, 6));
        agent = &t.Agent("Walker", Vector3(0, 0, -5));
    });
    log.Clear();
    ASSERT_TRUE(agent->SetDestination(Vector3(-6, 0, 7)));  // inside the pen
    agent->SetDestination(Vector3(-6, 0.1f, 7.2f));         // about the same: no second line
    w.Steps(500);
    EXPECT_EQ(CountContaining(log.Infos(), "cannot reach"), 1);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->Velocity(), Vector3::Zero());
    // It stands outside the pen, by its nearest wall.
    const Vector3 p = agent->GetTransform().Position();
    EXPECT_LT(Vector3::Distance(p, Vector3(-6, 0, 7)), 4.0f);
    EXPECT_TRUE(p.z < 4.0f || p.x > -3.6f);
    // Far off the mesh: the same.
    log.Clear();
    EXPECT_TRUE(agent->SetDestination(Vector3(40, 0, -5)));
    w.Steps(500);
    EXPECT_EQ(CountContaining(log.Infos(), "cannot reach"), 1);
    EXPECT_GT(agent->GetTransform().Position().x, 9.0f);
}

}  // namespace
}  // namespace lantern::test
