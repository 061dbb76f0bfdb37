// The pursuer's sight and head: the view cone and range with its occlusion ray, the close sense
// in every direction, and the head turning toward the player within its limit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ai_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "game/ai/ai_tracking_head.h"

namespace stillhouse::test {
namespace {

class AISightTest : public AIFixture {
protected:
    /// Where the head is once the agent has put the pursuer on the mesh (a little above 0).
    lantern::Vector3 HeadPosition() const { return Object("Head")->GetTransform().Position(); }
};

struct SightCase {
    const char* name;
    lantern::Vector3 player;  // from the head, which looks along +z
    bool seen;
    bool sensed;
};

class AISight : public AISightTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(AISight, SeesInTheConeAndRangeAndSensesCloseByInEveryDirection) {
    // The player's box is moved straight to the tested place; the head points along +z.
    Start();
    PlayerTransform().SetPosition(HeadPosition() + GetParam().player);
    world->Step(kDt);
    const AIFieldOfView& sight = Sight();
    EXPECT_EQ(sight.lookAtDetected, GetParam().seen);
    EXPECT_EQ(sight.detect, GetParam().seen || GetParam().sensed);
    EXPECT_EQ(sight.obstacles, !GetParam().sensed);
}

// Cone 90 degrees, range 10, close sense 2; the wall (z = 4.85..5.15, x -3..3) hides what is
// behind it. The player is a 0.6 m box: a point "at the range" puts his centre there.
INSTANTIATE_TEST_SUITE_P(
    Cases, AISight,
    ::testing::Values(SightCase{"AheadInRange", {2, 0, 4}, true, false},
                      SightCase{"JustInsideTheRange", {5.95f, 0, 7.93f}, true, false},
                      SightCase{"ExactlyAtTheRange", {6, 0, 8}, false, false},
                      SightCase{"JustInsideTheCone", {3.9f, 0, 4}, true, false},
                      SightCase{"OutsideTheCone", {4.1f, 0, 4}, false, false},
                      SightCase{"BehindTheWall", {0, 0, 7}, false, false},
                      SightCase{"BehindThePursuerClose", {0, 0, -1.5f}, false, true},
                      SightCase{"ExactlyAtTheCloseRange", {0, 0, -2}, false, true},
                      SightCase{"BeyondTheCloseRange", {0, 0, -2.01f}, false, false},
                      SightCase{"CloseAhead", {0, 0, 1}, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AISightTest, APlayerExactlyAtTheConeEdgeIsNotSeen) {
    const float edge = lantern::Vector3::Angle({4, 0, 3}, lantern::Vector3::Forward());
    for (const float opening : {2 * edge, 2 * edge + 0.01f}) {
        HostComponent("AIFieldOfView")["viewAngle"] = opening;
        Start();
        PlayerTransform().SetPosition(HeadPosition() + lantern::Vector3(4, 0, 3));
        world->Step(kDt);
        EXPECT_EQ(Sight().lookAtDetected, opening > 2 * edge) << opening;
    }
}

TEST_F(AISightTest, FlagsFreezeWithoutATaggedPlayerAndNothingIsCaughtInTheFirstFrame) {
    ASSERT_TRUE(Load(scene.dump()));
    EXPECT_TRUE(Sight().obstacles);
    EXPECT_FALSE(Sight().detect);
    world->Step(kDt);
    PlayerTransform().SetPosition(HeadPosition() + lantern::Vector3(0, 0, 1));
    world->Step(kDt);
    ASSERT_TRUE(Sight().detect);
    Object("Player")->SetTag("Untagged");
    PlayerTransform().SetPosition({-8, 0.9f, -8});
    world->Step(kDt);
    EXPECT_TRUE(Sight().detect);
    EXPECT_TRUE(Sight().lookAtDetected);
    EXPECT_FALSE(Sight().obstacles);
}

/// Stands in for the animation: puts the head back to its animated pose every frame, before the
/// tracking component's late tick.
class HeadPose final : public lantern::Component {
public:
    lantern::Transform* head = nullptr;
    void OnUpdate() override { head->SetLocalRotation(lantern::Quaternion::Identity()); }
};

TEST_F(AISightTest, TheHeadTurnsTowardTheSeenPlayerWithinItsLimitAndEasesBackWhenLost) {
    HostJson()["components"].push_back(nlohmann::json::parse(R"(
        {"type": "AITrackingHead", "_scriptAIFieldOfView": "host", "_target": "player", "_headTransform": "head",
         "_maxHeadTurnAngle": 75, "_lookLerp": 2, "_lookWeight": 1})"));
    HostComponent("AIFieldOfView")["viewAngle"] = 300;
    Start();
    lantern::Transform& head = Object("Head")->GetTransform();
    Object("Host")->AddComponent<HeadPose>()->head = &head;
    auto& tracking = Get<AITrackingHead>("Host");

    // 30 degrees to the right: the head ends up aiming right at him once the weight is full.
    const lantern::Vector3 eye = head.Position();
    PlayerTransform().SetPosition(eye + lantern::Vector3(2.5f, 0, 4.33f));
    Run(1.0, kDt);
    EXPECT_FLOAT_EQ(tracking.CurrentWeight(), 1.0f);
    EXPECT_NEAR(lantern::Vector3::Angle(head.Forward(), {2.5f, 0, 4.33f}), 0.0f, 0.05f);

    // 120 degrees round (seen with the wide cone): the turn stops at 75.
    PlayerTransform().SetPosition(eye + lantern::Vector3(4.33f, 0, -2.5f));
    Run(0.5, kDt);
    EXPECT_NEAR(lantern::Vector3::Angle(head.Forward(), lantern::Vector3::Forward()), 75.0f, 0.5f);

    // Lost: the weight falls at the same rate while the head still aims at the last place seen.
    PlayerTransform().SetPosition({-8, 0.9f, -8});
    Object("Player")->SetTag("Untagged");
    Sight().lookAtDetected = false;
    Sight().SetEnabled(false);
    Run(0.25, kDt);
    EXPECT_NEAR(tracking.CurrentWeight(), 0.5f, 0.02f);
    EXPECT_EQ(tracking.LastTarget(), eye + lantern::Vector3(4.33f, 0, -2.5f));
    EXPECT_GT(lantern::Vector3::Angle(head.Forward(), lantern::Vector3::Forward()), 20.0f);
    Run(0.3, kDt);
    EXPECT_FLOAT_EQ(tracking.CurrentWeight(), 0.0f);
    EXPECT_NEAR(lantern::Vector3::Angle(head.Forward(), lantern::Vector3::Forward()), 0.0f, 0.01f);
}

}  // namespace
}  // namespace stillhouse::test
