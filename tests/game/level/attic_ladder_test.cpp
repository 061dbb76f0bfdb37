// The attic ladder of Level_A. The Host reaches the attic: the level's navigation link up the
// hatch's ladder joins the corridor to the attic floor, and his patrol climbs it at a climber's
// pace, up to the attic's patrol points and back down. The player climbs it with the walk key
// and steps off its top onto the attic floor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/character_controller.h"
#include "game/ai/ai_logic.h"
#include "game/ai/host_animation.h"
#include "game/interactions/interactable.h"
#include "game/player/fp_controller.h"
#include "level_fixture.h"
#include "route_fixture.h"

namespace {

using lantern::Vector3;

class LevelAAttic : public stillhouse::level::LevelTest {
protected:
    const lantern::NavMesh& Mesh() const {
        return *level.World().GetSystem<lantern::NavMeshSystem>()->Mesh();
    }
    Vector3 At(const std::string& name) const {
        return level.Object(name)->GetTransform().Position();
    }

    /// Sends the Host on patrol over the named waypoint group alone, and plays until he pauses
    /// at one of its points (or `seconds` run out). Returns the highest per-frame move seen.
    float PatrolTo(const std::string& group, double seconds) {
        Host().wayPoints.clear();
        Host().AddWayPoint(group);
        Host().LookAround();
        const lantern::Transform& host = Host().GetTransform();
        Vector3 last = host.Position();
        float worst = 0;
        bool walked = false;
        bool wasRising = false;
        for (long i = 0; i < static_cast<long>(seconds * 60); ++i) {
            level.Step();
            worst = std::max(worst, (host.Position() - last).Magnitude());
            last = host.Position();
            climbed = climbed || Agent().IsOnLink();
            // (The clip is chosen in the frame's update from the velocity of the frame before.)
            const bool rising = Agent().IsOnLink() && std::fabs(Agent().Velocity().y) > 0.5f;
            if (rising && wasRising)
                climbClip =
                    climbClip && Host().GetComponent<HostAnimation>()->Playing() == "HostClimb";
            wasRising = rising;
            walked = walked || !Host().isLookAround;
            if (walked && Host().isLookAround) break;
        }
        return worst;
    }
    const lantern::NavMeshAgent& Agent() const {
        return *Host().GetComponent<lantern::NavMeshAgent>();
    }

    bool climbed = false;
    bool climbClip = true;  // every frame of rising or descending on the ladder plays the climb
};

TEST_F(LevelAAttic, APathFromTheHallToTheAtticClimbsTheLadderThroughTheHatch) {
    const lantern::NavMeshPath path = Mesh().CalculatePath(At("wp_hall"), At("wp_attic"));
    ASSERT_EQ(path.status, lantern::NavPathStatus::Complete);
    ASSERT_EQ(path.links.size(), 1u);
    const Vector3 foot = path.corners[path.links[0].corner];
    const Vector3 top = path.corners[path.links[0].corner + 1];
    EXPECT_NEAR(foot.y, 3.0f, 0.1f);
    EXPECT_NEAR(top.y, 6.0f, 0.1f);
    // The foot lies under the hatch (x -1.7..-0.5, z 1.8..3.1).
    EXPECT_GT(foot.x, -1.7f);
    EXPECT_LT(foot.x, -0.5f);
    EXPECT_GT(foot.z, 1.8f);
    EXPECT_LT(foot.z, 3.1f);
    // And back down the same way.
    const lantern::NavMeshPath down = Mesh().CalculatePath(At("wp_attic_window"), At("wp_hall"));
    EXPECT_EQ(down.status, lantern::NavPathStatus::Complete);
    EXPECT_EQ(down.links.size(), 1u);
}

TEST_F(LevelAAttic, TheHostPatrolsUpTheLadderToTheAtticAndBackDownAtAClimbersPace) {
    UntilTheHostStarts();
    // From the upper corridor's south end; the player waits in the garden, out of his sight.
    auto* capsule =
        level.World().FindWithTag("Player")->GetComponent<lantern::CharacterController>();
    capsule->SetEnabled(false);
    level.Player().SetPosition(At("wp_garden") + Vector3(0, 1.08f, 0));
    capsule->SetEnabled(true);
    Host().GetTransform().SetPosition(At("wp_corridor_s"));
    level.Step();

    const float up = PatrolTo("Attic", 60);
    EXPECT_TRUE(climbed);
    ASSERT_TRUE(Host().isLookAround) << "never arrived";
    const Vector3 there = Host().GetTransform().Position();
    EXPECT_NEAR(there.y, 6.0f, 0.1f) << "in the attic";
    const float toPoint =
        std::min((there - At("wp_attic")).Magnitude(), (there - At("wp_attic_window")).Magnitude());
    EXPECT_LT(toPoint, 0.6f);
    // A walk at 1.5 m/s moves him 2.5 cm a frame; the ladder is climbed, not jumped.
    EXPECT_LT(up, 0.05f);
    EXPECT_TRUE(climbClip);

    climbed = false;
    const float down = PatrolTo("Bedroom", 60);  // the bedroom's point, on the floor below
    EXPECT_TRUE(climbed);
    ASSERT_TRUE(Host().isLookAround) << "never came back down";
    EXPECT_NEAR(Host().GetTransform().Position().y, 3.0f, 0.1f);
    EXPECT_LT(down, 0.05f);
    EXPECT_TRUE(climbClip);
}

TEST_F(LevelAAttic, NoPatrolLegWalksThroughTheDeployedLadder) {
    // The bake leaves the ladder out (folded up at load, it would wall off the attic floor), so
    // the waypoints must keep the Host's ways clear of where it stands once down.
    // (The ladder's rails and back board, x -1.7..-0.5, z 2.9..3.1, and most of his radius.)
    auto insideLadder = [](const Vector3& p) {
        return std::fabs(p.y - 3.0f) < 0.5f && p.x > -1.9f && p.x < -0.3f && p.z > 2.7f &&
               p.z < 3.3f;
    };
    std::vector<Vector3> points;
    for (const auto& w : Host().wayPoints) points.push_back(w->Position());
    for (const auto& group : Host().AddWayPoints)
        for (const auto& w : group.wayPointsArray) points.push_back(w->Position());
    for (const Vector3& a : points) {
        for (const Vector3& b : points) {
            const lantern::NavMeshPath path = Mesh().CalculatePath(a, b);
            for (std::size_t i = 1; i < path.corners.size(); ++i) {
                const Vector3 from = path.corners[i - 1];
                const Vector3 to = path.corners[i];
                const int samples = static_cast<int>((to - from).Magnitude() / 0.05f) + 1;
                for (int k = 0; k <= samples; ++k) {
                    const Vector3 p = from + (to - from) * (static_cast<float>(k) / samples);
                    ASSERT_FALSE(insideLadder(p))
                        << "from " << a.x << ", " << a.y << ", " << a.z << " to " << b.x << ", "
                        << b.y << ", " << b.z << " at " << p.x << ", " << p.z;
                }
            }
        }
    }
}

class LevelALadder : public stillhouse::test::RouteFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Open(0));
        Play();
        world->Destroy(&world->FindObjectOfType<AILogic>()->GetGameObject());
        auto* hatch = Named("Attic Hatch")->GetComponent<Ferrowin::Interactions::Interactable>();
        InFrame([&] { hatch->ForceOpen(); });
        Run(1.5);
    }
    const Ferrowin::PlayerControls::FP_Controller& Motor() const {
        return *Named("Player")->GetComponent<Ferrowin::PlayerControls::FP_Controller>();
    }
    /// Holds the walk key until `done` or `seconds` pass; the highest the feet rose.
    template <class Done>
    float HoldWalk(double seconds, Done done) {
        Input().Push(lantern::InputEvent::KeyDown(lantern::Key::W));
        float highest = Feet().y;
        for (double t = 0; t < seconds && !done(); t += kDt) {
            world->Step(kDt);
            highest = std::max(highest, Feet().y);
        }
        Input().Push(lantern::InputEvent::KeyUp(lantern::Key::W));
        Run(0.3);
        return highest;
    }
};

TEST_F(LevelALadder, ClimbingUpTheLadderEndsOnTheAtticFloorBeyondTheHatchAndDownAgain) {
    // From the corridor south of the hatch (x -1.7..-0.5, z 1.8..3.1), facing the ladder and
    // looking up it, the walk key held: up, and off its top northward, with no hovering above
    // the attic floor (the climb used to carry the feet half a metre above it, until the player
    // stepped sideways off the ladder's volume; the back gable left him no room ahead).
    PlaceAt({-1.1f, 3, 1.2f});
    LookAt({-1.1f, 8, 3.0f});
    const float highest = HoldWalk(
        5, [&] { return Feet().y > 5.9f && Motor().IsGrounded() && !Motor().IsClimbing(); });
    const Vector3 feet = Feet();
    EXPECT_NEAR(feet.y, 6.0f, 0.05f) << "on the attic floor" << Touching();
    EXPECT_TRUE(Motor().IsGrounded());
    EXPECT_FALSE(Motor().IsClimbing()) << "off the ladder";
    EXPECT_GT(feet.z, 3.1f + CapsuleRadius()) << "north of the hatch";
    EXPECT_GT(feet.x, -1.7f);
    EXPECT_LT(feet.x, -0.5f);
    // No higher than a step above the floor (the capsule's step offset is 0.35 m).
    EXPECT_LT(highest, 6.0f + 0.35f) << "the feet stay within a step of the floor at the top";

    // Back down: into the hatch from the attic floor, looking down the ladder.
    LookAt({-1.1f, 3.5f, 2.5f});
    HoldWalk(5, [&] { return Feet().y < 3.1f; });
    EXPECT_NEAR(Feet().y, 3.0f, 0.05f) << "on the corridor floor";
}

}  // namespace
