// The autoplay run by the attic hatch of Level_A, with the level's physics, the player's motor
// driven by the run's own input and the real Host: its walks keep off the deployed ladder
// (walked into, it is climbed), and the careful run does not climb down the ladder while he
// stands at its foot, only once he has gone.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/input/input_system.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "game/ai/ai_logic.h"
#include "game/autoplay/autoplay.h"
#include "game/interactions/interactable.h"
#include "game/player/fp_controller.h"
#include "level_fixture.h"

namespace {

using Ferrowin::Autoplay::AutoplayInput;
using Ferrowin::Autoplay::AutoplayPlan;
using Ferrowin::Autoplay::AutoplayResult;
using Ferrowin::Autoplay::AutoplayStep;
using lantern::Vector3;

constexpr float Y = 3.0f;  // the upper floor

class LevelACarefulRun : public stillhouse::level::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Open();
    }
    void Open() {
        // The hatch open and its ladder down; the Host stands still in the garden, out of it.
        auto* hatch = level.Get<Ferrowin::Interactions::Interactable>("Attic Hatch");
        ASSERT_NE(hatch, nullptr);
        hatch->ForceOpen();
        Host().StopAILogic();
        PlaceHost({0, 0, 10}, {0, 0, 11});
        level.Run(1.5);
    }
    lantern::GameObject& Body() const { return *level.World().FindWithTag("Player"); }
    /// The middle of the feet.
    Vector3 Feet() const {
        const lantern::Bounds b = Body().GetComponent<lantern::CharacterController>()->GetBounds();
        return {b.center.x, b.Min().y, b.center.z};
    }
    bool Climbing() const {
        return Body().GetComponent<Ferrowin::PlayerControls::FP_Controller>()->IsClimbing();
    }
    /// Puts the player's feet at `feet` (the view's own control left on: the run turns it).
    void PlacePlayer(const Vector3& feet) {
        auto* capsule = Body().GetComponent<lantern::CharacterController>();
        capsule->SetEnabled(false);
        Body().GetTransform().SetPosition(feet + Vector3(0, 1.08f, 0));
        capsule->SetEnabled(true);
        level.Run(0.3);
    }
    /// Stands the Host at `feet`, facing `toward`.
    void PlaceHost(const Vector3& feet, const Vector3& toward) {
        lantern::Transform& host = Host().GetTransform();
        host.SetPosition(feet);
        host.SetRotation(
            lantern::Quaternion::LookRotation({toward.x - feet.x, 0, toward.z - feet.z}));
        level.Step();
    }
    /// The run playing `step` alone from now on.
    void Play(AutoplayStep step, bool careless) {
        AutoplayPlan plan;
        plan.steps.push_back(std::move(step));
        lantern::InputSystem::Of(level.World())
            ->AddSource(std::make_unique<AutoplayInput>(level.World(), std::move(plan), 1e6, result,
                                                        careless));
    }

    AutoplayResult result;
};

TEST_F(LevelACarefulRun, WalksByTheHatchKeepOffTheLadder) {
    // The ladder's volume under the hatch (x -1.7..-0.5, z 1.8..3.1) lies beside the way the
    // mesh gives along the corridor from its east side into the west spare room (door at
    // x -2, z 0.9..2.0); walked along, it catches the body, which climbs half way up.
    const Vector3 from{1.3f, Y, 1.35f}, to{-2.8f, Y, 1.6f};
    PlacePlayer(from);
    AutoplayStep walk;
    walk.kind = AutoplayStep::Kind::Walk;
    walk.standAt = to;
    walk.timeout = 20;
    Play(walk, true);
    bool climbed = false;
    for (int i = 0; i < 60 * 15 && result.outcome == AutoplayResult::Outcome::Running; ++i) {
        level.Step();
        climbed = climbed || Climbing();
    }
    EXPECT_EQ(result.outcome, AutoplayResult::Outcome::Complete) << result.step;
    EXPECT_LT(std::hypot(Feet().x - to.x, Feet().z - to.z), 0.3f);
    EXPECT_NEAR(Feet().y, Y, 0.1f);
    EXPECT_FALSE(climbed) << "the player walked into the ladder";
}

TEST_F(LevelACarefulRun, ClimbsDownOnlyOnceTheHostHasGoneFromTheLaddersFoot) {
    // On the attic floor north of the hatch; he stands just south of the ladder's foot, in
    // sight down the hatch, looking away.
    PlacePlayer({-1.1f, 6.0f, 3.7f});
    PlaceHost({-1.1f, Y, 1.4f}, {-1.1f, Y, -3});
    AutoplayStep down;
    down.kind = AutoplayStep::Kind::Climb;
    down.target = "Attic Ladder";
    down.other = "down";
    Play(down, false);
    level.Run(10);
    EXPECT_EQ(result.outcome, AutoplayResult::Outcome::Running) << result.step;
    EXPECT_GT(Feet().y, 5.9f) << "climbed down with the Host by the ladder's foot";
    // He walks off down the stairs into the hall (his steps are heard): the player climbs
    // down once he is there.
    auto* agent = Host().GetComponent<lantern::NavMeshAgent>();
    agent->SetIsStopped(false);
    ASSERT_TRUE(agent->SetDestination({0, 0, -3}));
    for (int i = 0; i < 60 * 15 && result.outcome == AutoplayResult::Outcome::Running; ++i)
        level.Step();
    EXPECT_EQ(result.outcome, AutoplayResult::Outcome::Complete) << result.step;
    level.Run(0.5);
    EXPECT_NEAR(Feet().y, Y, 0.1f);
}

}  // namespace
