// The first-person motor on real physics: jumping, crouching under a ceiling, sliding on steep
// slopes, stairs, ladders, the fall-out guard and the feel at different frame rates.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/character_controller.h"
#include "game/player/fp_ladder_climbing_behaviour.h"
#include "player_fixture.h"

namespace stillhouse::test {
namespace {

using lantern::Key;
using lantern::Vector3;

// Walks a simulated player through small scenes built from boxes and checks where the motor takes
// it. Each test loads a floor or obstacle course, lets the player land, holds keys down while the
// world is stepped, and then compares the feet, the body position and the motor's state with the
// geometry. Keys stay pressed until they are released, and crouch is a toggle that takes a press
// and a release with a step between them. Loops that wait for an event mostly have a frame limit,
// so that a player who never gets there fails an expectation.
class FirstPersonMotor : public PlayerFixture {
protected:
    /// Frames until the motor has landed after the scene starts.
    void Settle() { Run(0.5); }
    /// Counts take-offs (leaving the ground moving up) over `seconds`.
    int CountJumps(double seconds) {
        int jumps = 0;
        // Taken before the first step, so that a take-off in the very first frame is counted.
        bool wasGrounded = Motor().IsGrounded();
        // Rounded and not cut off, so a quotient that falls just short of a whole number does not
        // lose a frame.
        const auto frames = static_cast<long>(std::lround(seconds / kDt));
        for (long i = 0; i < frames; ++i) {
            world->Step(kDt);
            const bool grounded = Motor().IsGrounded();
            // Leaving the ground is not enough: a player who walks off an edge also loses contact,
            // but is not moving up.
            if (wasGrounded && !grounded && Motor().MoveDirection().y > 0) ++jumps;
            wasGrounded = grounded;
        }
        return jumps;
    }
};

TEST_F(FirstPersonMotor, HoldingJumpGivesOneJumpAndANewPressAnother) {
    ASSERT_TRUE(Load(FloorJson() + "," + PlayerJson()));
    Settle();
    ASSERT_TRUE(Motor().IsGrounded());
    KeyDown(Key::Space);
    float highest = 0;
    // Several frames, because a frame need not contain a physics step. Gravity only lowers the
    // speed after take-off, so the maximum keeps the first value, 8 - 0.4 = 7.6.
    for (int i = 0; i < 3; ++i) {
        world->Step(kDt);
        highest = std::max(highest, Motor().MoveDirection().y);
    }
    // The step of the jump gives jumpForce, less one step of gravity.
    EXPECT_NEAR(highest, 8.0f - 20.0f * 0.02f, 1e-4f);
    // A jump at 7.6 m/s under a gravity of 20 lasts about 0.76 s, so 3 s leaves plenty of time on
    // the ground with the key still held.
    EXPECT_EQ(CountJumps(3.0), 0) << "held: no second jump after the first";
    EXPECT_GT(FeetY(), -0.01f);
    EXPECT_TRUE(Motor().IsGrounded());
    KeyUp(Key::Space);
    // The motor has to see the key up for a while before the next press counts as a new one.
    Run(0.1);
    KeyDown(Key::Space);
    EXPECT_EQ(CountJumps(1.0), 1);
}

TEST_F(FirstPersonMotor, CrouchedUnderACeilingStaysLowAndSlowUntilThereIsRoom) {
    // A beam 1.4 m above the floor from z = 3 to z = 7: room for the crouched capsule (1 m) only.
    ASSERT_TRUE(
        Load(FloorJson() + "," + PlayerJson() + "," + BoxJson("Beam", "[0, 1.9, 5]", "[6, 1, 4]")));
    Settle();
    // One step with the key down and then a release makes a single toggle.
    KeyDown(Key::C);
    world->Step(kDt);
    KeyUp(Key::C);
    Run(0.5);
    EXPECT_TRUE(Motor().IsCrouching());
    EXPECT_NEAR(Motor().Controller()->Height(), 1.0f, 0.01f);
    KeyDown(Key::W);
    while (Body().Position().z < 5) world->Step(kDt);
    // Stops at the middle of the beam, 2 m from either end, so no part of the capsule is in the
    // open.
    KeyUp(Key::W);
    Run(0.3);
    // The toggle released under the beam: the capsule keeps its size and the crouch speed.
    KeyDown(Key::C);
    world->Step(kDt);
    KeyUp(Key::C);
    Run(0.5);
    // The two states are separate: the player no longer wants to crouch, but there is no room to
    // stand, and the room decides the height and the speed.
    EXPECT_FALSE(Motor().IsCrouching());
    EXPECT_FALSE(Motor().CanStand());
    EXPECT_NEAR(Motor().Controller()->Height(), 1.0f, 0.01f);
    KeyDown(Key::W);
    Run(0.2);
    EXPECT_FLOAT_EQ(Motor().Speed(), 2.0f);
    while (Body().Position().z < 8.5f) world->Step(kDt);
    // At z = 8.5 the player is 1.5 m past the end of the beam, clear of it with the whole capsule.
    KeyUp(Key::W);
    Run(0.5);
    EXPECT_TRUE(Motor().CanStand());
    EXPECT_NEAR(Motor().Controller()->Height(), 2.0f, 0.01f);
    EXPECT_GT(FeetY(), -0.01f);
}

TEST_F(FirstPersonMotor, CrouchedHeightIsNeverBelowTwiceTheRadius) {
    // A capsule cannot be shorter than its two round ends, so the 0.4 asked for here becomes 1.0.
    ASSERT_TRUE(Load(FloorJson() + "," + PlayerJson("0 0 0", R"(, "crouchHeight": 0.4)")));
    Settle();
    Motor().SetIsCrouchingPressed(true);
    Run(1.0);
    EXPECT_NEAR(Motor().Controller()->Height(), 1.0f, 0.01f);
    EXPECT_GT(FeetY(), -0.1f) << "shrunk toward the feet, not into the floor";
}

TEST_F(FirstPersonMotor, SlidesDownASteepSlopeButStandsOnAGentleOne) {
    struct Case {
        float degrees;
        bool slides;
    };
    for (const Case c : {Case{20, false}, Case{60, true}}) {
        // A wide ramp through the origin, rising toward +z; the player drops onto it 4 m up.
        const std::string rot = "[" + std::to_string(-c.degrees) + ", 0, 0]";
        // The ramp's height at z is z times the tangent of its angle, so this is where it is 4 m
        // high: z is about 11 at 20 degrees and 2.3 at 60. The player starts at 4.5, just above
        // the surface.
        const float z = 4.0f / std::tan(c.degrees * 3.14159265f / 180.0f);
        ASSERT_TRUE(Load(FloorJson() + "," + BoxJson("Ramp", "[0, 0, 0]", "[10, 0.2, 40]", rot) +
                         "," + PlayerJson("0 4.5 " + std::to_string(z))));
        for (int i = 0; i < 120 && !Motor().IsGrounded(); ++i) world->Step(kDt);
        ASSERT_TRUE(Motor().IsGrounded());
        // Lets the landing itself die down, so that only later movement is measured from `landed`.
        Run(0.2);
        const Vector3 landed = Body().Position();
        bool slid = false;
        for (int i = 0; i < 60; ++i) {
            world->Step(kDt);
            // Remembers a slide seen in any frame, since the state may come and go while the
            // player moves down.
            slid = slid || Motor().IsSliding();
        }
        EXPECT_EQ(slid, c.slides) << c.degrees << " degrees";
        if (c.slides) {
            EXPECT_LT(Body().Position().z, landed.z - 0.5f) << "down the slope";
        } else {
            // Standing means not creeping either: less than 1 cm in 60 frames.
            EXPECT_LT((Body().Position() - landed).Magnitude(), 0.01f) << c.degrees << " degrees";
        }
    }
}

TEST_F(FirstPersonMotor, WalksUpStairsWithoutStickingOnTheEdges) {
    std::string stairs;
    // Each step is a box resting on the floor, 0.2 m higher and 0.35 m further on than the one
    // before. The eighth is 1.6 m high and ends at z = 5.625, just inside the landing, which
    // starts at 5.6 at the same height.
    for (int i = 0; i < 8; ++i) {
        const float top = 0.2f * static_cast<float>(i + 1);
        stairs += "," + BoxJson("Step" + std::to_string(i),
                                "[0, " + std::to_string(top * 0.5f) + ", " +
                                    std::to_string(3 + 0.35f * i) + "]",
                                "[3, " + std::to_string(top) + ", 0.35]");
    }
    ASSERT_TRUE(Load(FloorJson() + stairs + "," +
                     BoxJson("Landing", "[0, 0.8, 9.6]", "[3, 1.6, 8]") + "," + PlayerJson()));
    Settle();
    KeyDown(Key::W);
    Run(1.5);
    // At a full speed of 6 m/s the player could cover 9 m in this time, so there is little to
    // spare for catching on an edge.
    EXPECT_GT(Body().Position().z, 7.0f);
    EXPECT_NEAR(FeetY(), 1.6f, 0.05f);
}

TEST_F(FirstPersonMotor, ClimbsALadderTriggerOnTheMaskOnly) {
    // A wall with a ladder volume in front of it, looking up while pushing forward.
    struct Case {
        std::string layer;
        std::string tag;
        bool climbs;
    };
    // Each of the two failing cases changes one thing only, the layer or the tag, so both are
    // shown to be required.
    const std::vector<Case> cases = {
        {"Trigger", "Ladder", true}, {"Default", "Ladder", false}, {"Trigger", "Untagged", false}};
    for (const Case& c : cases) {
        // The wall's front is at z = 2.5 and the ladder volume spans 1.8 to 2.6, so a player
        // pressed against the wall is inside the volume. At 10 m high the ladder does not end
        // during the climb.
        ASSERT_TRUE(Load(FloorJson() + "," + BoxJson("Wall", "[0, 5, 3]", "[4, 10, 1]") + "," +
                         R"({"name": "Ladder", "tag": ")" + c.tag + R"(", "layer": ")" + c.layer +
                         R"(", "pos": [0, 5, 2.2], "components": [
                             {"type": "Lantern.BoxCollider", "size": [1.5, 10, 0.8], "isTrigger": true}]},)" +
                         PlayerJson()));
        Settle();
        KeyDown(Key::W);
        Run(1.5);
        EXPECT_EQ(Get<player::FP_LadderClimbingBehaviour>().IsClimbing(), c.climbs)
            << c.layer << " " << c.tag;
        if (c.climbs) {
            EXPECT_GT(FeetY(), 1.0f) << "climbed";
        } else {
            EXPECT_LT(FeetY(), 0.05f);
        }
    }
}

TEST_F(FirstPersonMotor, TheClimbEndsWithTheFeetAtTheLadderTopAndForwardCarriesOntoTheFloor) {
    // A ladder up the front of a 2 m landing; its volume ends 0.1 m above the landing's floor.
    ASSERT_TRUE(Load(
        FloorJson() + "," + BoxJson("Landing", "[0, 1, 4.5]", "[4, 2, 3]") + "," +
        R"({"name": "Ladder", "tag": "Ladder", "layer": "Trigger", "pos": [0, 1.05, 2.6], "components": [
                         {"type": "Lantern.BoxCollider", "size": [1.5, 2.1, 0.8], "isTrigger": true}]},)" +
        PlayerJson()));
    Settle();
    KeyDown(Key::W);
    float highest = 0;
    // Ends once the player stands on the landing beyond z = 3.8, or after 300 frames if that never
    // happens.
    for (int i = 0; i < 300 && !(Body().Position().z > 3.8f && Motor().IsGrounded()); ++i) {
        world->Step(kDt);
        // Follows the lowest point of the capsule in every frame, as a hop over the top would not
        // show in the final position.
        highest = std::max(highest, Motor().Controller()->GetBounds().Min().y);
    }
    KeyUp(Key::W);
    Run(0.3);
    // The volume is centred at 1.05 and is 2.1 m high, so its top is at 2.1.
    EXPECT_LE(highest, 2.1f + 0.01f) << "the feet rise no higher than the ladder's top";
    EXPECT_NEAR(Motor().Controller()->GetBounds().Min().y, 2.0f, 0.1f) << "on the landing";
    // The ladder volume ends at z = 3.0, where the landing begins, so this is well past both.
    EXPECT_GT(Body().Position().z, 3.6f) << "carried forward off the ladder";
    EXPECT_TRUE(Motor().IsGrounded());
    EXPECT_FALSE(Get<player::FP_LadderClimbingBehaviour>().IsClimbing());
}

TEST_F(FirstPersonMotor, AnUntaggedColliderReportedBeforeTheLadderStopsTheClimb) {
    // Both volumes overlap the capsule; the untagged one was created first, so it is the one the
    // overlap test reports.
    ASSERT_TRUE(Load(FloorJson() + "," + BoxJson("Wall", "[0, 5, 3]", "[4, 10, 1]") + "," +
                     R"({"name": "Pipe", "layer": "Trigger", "pos": [0, 5, 2.2], "components": [
                         {"type": "Lantern.BoxCollider", "size": [1.5, 10, 0.8], "isTrigger": true}]},
                       {"name": "Ladder", "tag": "Ladder", "layer": "Trigger", "pos": [0, 5, 2.2], "components": [
                         {"type": "Lantern.BoxCollider", "size": [1.5, 10, 0.8], "isTrigger": true}]},)" +
                     PlayerJson()));
    Settle();
    KeyDown(Key::W);
    Run(1.5);
    EXPECT_FALSE(Get<player::FP_LadderClimbingBehaviour>().IsClimbing());
    EXPECT_LT(FeetY(), 0.05f);
}

TEST_F(FirstPersonMotor, FallingOutOfTheLevelPutsThePlayerBack) {
    ASSERT_TRUE(Load(PlayerJson("0 5 0")));
    // There is no floor, so the player falls from the start. The loop stops 10 m short of the
    // limit and the run after it carries the fall past it.
    for (int i = 0; i < 600 && Body().Position().y > -90; ++i) world->Step(kDt);
    Run(0.5);
    // Put back at (1, 1.5, 1) once below -100, then falling again from there.
    bool putBack = false;
    for (int i = 0; i < 600 && !putBack; ++i) {
        world->Step(kDt);
        const Vector3 p = Body().Position();
        // The player starts at x = 0, z = 0 and gets no input, so only being put back can bring it
        // to 1, 1. The range for y allows for the distance fallen since.
        putBack = p.y > 0 && p.y <= 1.5f && std::abs(p.x - 1) < 1e-4f && std::abs(p.z - 1) < 1e-4f;
    }
    EXPECT_TRUE(putBack);
}

TEST_F(FirstPersonMotor, TheSameWalkAtThirtySixtyAndAHundredFortyFourFramesPerSecond) {
    std::vector<float> distances;
    for (const float fps : {30.0f, 60.0f, 144.0f}) {
        ASSERT_TRUE(Load(FloorJson() + "," + PlayerJson()));
        Run(0.5, 1.0f / fps);
        const float start = Body().Position().z;
        KeyDown(Key::W);
        Run(2.0, 1.0f / fps);
        // Measured from the position after settling, so that only the two seconds of walking are
        // compared.
        distances.push_back(Body().Position().z - start);
    }
    EXPECT_NEAR(distances[0], distances[1], 0.2f);
    EXPECT_NEAR(distances[2], distances[1], 0.2f);
    // Without a lower bound, three players who all stood still would agree perfectly.
    EXPECT_GT(distances[1], 8.0f);
}

TEST_F(FirstPersonMotor, TheCameraMovesEvenlyBetweenPhysicsSteps) {
    // At 144 frames per second the body moves in 0.02 s steps, in two or three frames out of
    // every three; the camera is drawn in between, so it advances about the same every frame.
    ASSERT_TRUE(Load(FloorJson() + "," + PlayerJson()));
    const float dt = 1.0f / 144.0f;
    Run(0.5, dt);
    KeyDown(Key::W);
    Run(1.5, dt);  // up to full speed
    lantern::Transform& camera = Object("Camera")->GetTransform();
    std::vector<float> camStep, bodyStep;
    float lastCam = camera.Position().z, lastBody = Body().Position().z;
    // 72 frames are half a second, which covers many physics steps and so every way a step can
    // fall between two frames.
    for (int i = 0; i < 72; ++i) {
        world->Step(dt);
        camStep.push_back(camera.Position().z - lastCam);
        bodyStep.push_back(Body().Position().z - lastBody);
        lastCam = camera.Position().z;
        lastBody = Body().Position().z;
    }
    // At 6 m/s this is about 0.042 m. The body covers 0.12 m in a frame with a physics step and
    // nothing in one without, which is why the limits below are half and one and a half times
    // this.
    const float perFrame = 6.0f * dt;
    const auto [bodyMin, bodyMax] = std::minmax_element(bodyStep.begin(), bodyStep.end());
    EXPECT_LT(*bodyMin, perFrame * 0.5f) << "the body stands still in some frames";
    EXPECT_GT(*bodyMax, perFrame * 1.5f);
    // Each single frame must be within a quarter of the even advance, about 0.031 to 0.052 m; an
    // average would hide a stutter.
    for (const float s : camStep) EXPECT_NEAR(s, perFrame, perFrame * 0.25f);
}

TEST_F(FirstPersonMotor, DoesNotFallThroughAThinFloorAtTheLowestFrameRate) {
    ASSERT_TRUE(
        Load(BoxJson("Floor", "[0, -0.05, 0]", "[20, 0.1, 20]") + "," + PlayerJson("0 30 0")));
    // A 30 m drop under a gravity of 20 would end at about 35 m/s, or 0.7 m in one 0.02 s step and
    // over 11 m in one of these frames, while the floor is only 0.1 m thick.
    Run(6.0, 1.0f / 3.0f);
    EXPECT_NEAR(FeetY(), 0.0f, 0.1f);
    EXPECT_TRUE(Motor().IsGrounded());
}

TEST_F(FirstPersonMotor, AGamePadMovesJumpsAndCrouchesAndJumpCanBeRebound) {
    ASSERT_TRUE(Load(FloorJson() + "," + PlayerJson()));
    Settle();
    Push(lantern::InputEvent::Gamepad(lantern::GamepadAxis::LeftStickY, 1.0f));
    Run(1.0);
    // The stick has to be centred by an event of its own, or the player would go on walking.
    Push(lantern::InputEvent::Gamepad(lantern::GamepadAxis::LeftStickY, 0.0f));
    Run(0.5);
    EXPECT_GT(Body().Position().z, 4.0f) << "the left stick walks through Vertical";
    KeyDown(Key::JoystickButton0);
    EXPECT_EQ(CountJumps(0.2), 1) << "south button: Jump";
    KeyUp(Key::JoystickButton0);
    // Waits for the landing, so that the crouch starts from the ground.
    Run(1.5);
    KeyDown(Key::JoystickButton1);
    world->Step(kDt);
    KeyUp(Key::JoystickButton1);
    EXPECT_TRUE(Motor().IsCrouching()) << "east button: Crouch";
    Motor().SetIsCrouchingPressed(true);
    Run(1.0);

    // Jump rebound to J: J jumps, Space no longer does.
    ASSERT_TRUE(Input().RebindButton("Jump", {Key::J}));
    KeyDown(Key::Space);
    EXPECT_EQ(CountJumps(1.0), 0);
    KeyUp(Key::Space);
    KeyDown(Key::J);
    EXPECT_EQ(CountJumps(0.2), 1);
}

}  // namespace
}  // namespace stillhouse::test
