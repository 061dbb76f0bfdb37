// Links between places that walking does not join: paths cross them only while they are open
// and only in the directions they allow, and agents climb them at the link's speed (never a
// jump in one frame) and walk on from the far end.

#include "engine/nav/nav_mesh_link.h"
#include "nav_test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lantern::test {
namespace {

/// A 20 × 20 m floor (top at 0) and a block beside it whose top (y = 3, x 4..10, z -3..3) no
/// walk reaches; two links go up onto it: "Ladder" from (2.5, 0, 0) to (4.6, 3, 0), either way,
/// and "Rope" from (2.5, 0, -2) to (4.6, 3, -2), up only.
struct TwoFloors {
    NavTestWorld w;
    NavMeshLink* ladder = nullptr;
    NavMeshLink* rope = nullptr;
    NavMeshAgent* agent = nullptr;

    TwoFloors() {
        w.Load([&](NavTestWorld& t) {
            t.Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
            t.Box("Block", Vector3(7, 1.5f, 0), Vector3(6, 3, 6));
            ladder = &Link(t, "Ladder", Vector3(2.5f, 0, 0), Vector3(4.6f, 3, 0), true);
            rope = &Link(t, "Rope", Vector3(2.5f, 0, -2), Vector3(4.6f, 3, -2), false);
            agent = &t.Agent("Climber", Vector3(-5, 0, 0));
        });
    }
    static NavMeshLink& Link(NavTestWorld& t, const std::string& name, const Vector3& start,
                             const Vector3& end, bool bidirectional) {
        GameObject& go = t.world.CreateObject(name);
        go.GetTransform().SetPosition(start);
        auto* link = go.AddComponent<NavMeshLink>();
        link->endPoint = end - start;
        link->bidirectional = bidirectional;
        link->speed = 1.0f;
        return *link;
    }
    NavMeshPath Path(const Vector3& from, const Vector3& to) const {
        return w.nav->Mesh()->CalculatePath(from, to);
    }
};

const Vector3 kBelow(-5, 0, 0);
const Vector3 kOnTop(8, 3, 0);

TEST(NavMeshLink, PathsCrossAnOpenLinkInTheDirectionsItAllowsAndNotAClosedOne) {
    TwoFloors s;
    ASSERT_TRUE(s.ladder->IsBaked());
    ASSERT_TRUE(s.rope->IsBaked());
    EXPECT_EQ(s.w.nav->Mesh()->LinkCount(), 2);

    NavMeshPath up = s.Path(kBelow, kOnTop);
    ASSERT_EQ(up.status, NavPathStatus::Complete);
    ASSERT_EQ(up.links.size(), 1u);
    EXPECT_EQ(up.links[0].link, 0);  // the ladder, first in the scene
    // Its ends, each on the mesh within the link's radius of the given point.
    EXPECT_LT(Vector3::Distance(up.corners[up.links[0].corner], Vector3(2.5f, 0, 0)), 0.5f);
    EXPECT_LT(Vector3::Distance(up.corners[up.links[0].corner + 1], Vector3(4.6f, 3, 0)), 0.5f);
    EXPECT_EQ(s.Path(kOnTop, kBelow).status, NavPathStatus::Complete);

    // The ladder closed: up by the rope, and no way down.
    s.ladder->SetEnabled(false);
    EXPECT_FALSE(s.w.nav->Mesh()->IsLinkOpen(0));
    up = s.Path(kBelow, kOnTop);
    ASSERT_EQ(up.status, NavPathStatus::Complete);
    ASSERT_EQ(up.links.size(), 1u);
    EXPECT_EQ(up.links[0].link, 1);
    const NavMeshPath down = s.Path(kOnTop, kBelow);
    EXPECT_EQ(down.status, NavPathStatus::Partial);
    EXPECT_TRUE(down.links.empty());
    EXPECT_GT(down.corners.back().y, 2.5f);

    // Its object inactive: the same; active again: open again.
    s.ladder->SetEnabled(true);
    s.ladder->GetGameObject().SetActive(false);
    EXPECT_EQ(s.Path(kOnTop, kBelow).status, NavPathStatus::Partial);
    s.ladder->GetGameObject().SetActive(true);
    EXPECT_EQ(s.Path(kOnTop, kBelow).status, NavPathStatus::Complete);
}

TEST(NavMeshAgent, ClimbsALinkAtTheLinksSpeedAndWalksOnFromTheFarEnd) {
    TwoFloors s;
    s.rope->SetEnabled(false);
    NavMeshAgent& agent = *s.agent;
    agent.SetSpeed(3.5f);
    // The way across, between the ladder's ends on the mesh: up and across.
    const NavMeshPath path = s.Path(kBelow, kOnTop);
    ASSERT_EQ(path.links.size(), 1u);
    const Vector3 foot = path.corners[path.links[0].corner];
    const Vector3 top = path.corners[path.links[0].corner + 1];
    const float climb =
        (top.y - foot.y) + Vector3::Distance({foot.x, 0, foot.z}, {top.x, 0, top.z});
    // Up, then back down; each time the climb happens at the ladder's foot.
    for (const Vector3& goal : {kOnTop, kBelow}) {
        SCOPED_TRACE(goal.y);
        ASSERT_TRUE(agent.SetDestination(goal));
        float onLink = 0;
        float worstStep = 0;
        bool climbedAtTheFoot = true;
        Vector3 last = agent.GetTransform().Position();
        for (int i = 0; i < 1000 && agent.HasPath(); ++i) {
            s.w.Steps(1);
            const Vector3 p = agent.GetTransform().Position();
            worstStep = std::max(worstStep, Vector3::Distance(p, last));
            last = p;
            if (!agent.IsOnLink()) continue;
            onLink += 0.02f;
            EXPECT_GT(agent.Velocity().Magnitude(), 0.5f) << "a climber is not standing still";
            if (p.y > 0.5f && p.y < 2.5f)
                climbedAtTheFoot = climbedAtTheFoot && std::fabs(p.x - foot.x) < 0.01f;
        }
        EXPECT_FALSE(agent.HasPath());
        EXPECT_LT(Vector3::Distance(agent.GetTransform().Position(), goal), 0.1f);
        // At 1 m/s, plus up to 0.2 m to the end it starts from.
        EXPECT_GT(onLink, climb - 0.05f);
        EXPECT_LT(onLink, climb + 0.25f);
        EXPECT_TRUE(climbedAtTheFoot);
        EXPECT_LT(worstStep, 3.5f * 0.02f + 0.02f) << "no jumps";
    }
}

}  // namespace
}  // namespace lantern::test
