// The input facade and the touch controls, driven by fingers through the UI's pointer dispatch.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

#include "engine/ui/pointer_event_data.h"
#include "game/player/aiming_events.h"
#include "game/player/fp_button.h"
#include "game/player/fp_joystick.h"
#include "game/player/fp_lookpad.h"
#include "player_fixture.h"
#include "touch_controls_json.h"

namespace stillhouse::test {
namespace {

using lantern::InputEvent;
using lantern::Key;
using lantern::Vector2;
using L = TouchLayout;

// Fixture for tests that need the touch controls wired. LoadTouch comes first; after that Down,
// Move and Up only queue an event, so a test steps the world before it reads a control. The finger
// number tells simultaneous touches apart.
class TouchControls : public PlayerFixture {
protected:
    void LoadTouch() {
        // Set before Load, which hands the flag to the application before it starts the world. Set
        // afterwards, it would count only for the next Load.
        touch = true;
        // FP_Input names its controls by id, and the canvas that holds them comes after the player
        // in the scene.
        ASSERT_TRUE(Load(FloorJson() + "," + PlayerJson("0 0 0", "", TouchInputsJson()) + "," +
                         TouchControlsJson()));
        world->Step(kDt);
    }
    void Down(int finger, float x, float y) const { Push(InputEvent::FingerDown(finger, {x, y})); }
    void Move(int finger, float x, float y) const { Push(InputEvent::FingerMove(finger, {x, y})); }
    void Up(int finger, float x, float y) const { Push(InputEvent::FingerUp(finger, {x, y})); }
    player::FP_Input& Facade() const { return Get<player::FP_Input>(); }
};

// PlayerJson gets no input fields here, so touch mode is on while no joystick, pad or button is
// wired. Each reading has to fall back to zero or false when its control is absent.
TEST_F(PlayerFixture, MissingTouchControlsReadFalseOrZero) {
    touch = true;
    ASSERT_TRUE(Load(FloorJson() + "," + PlayerJson()));
    world->Step(kDt);
    const player::FP_Input& in = Get<player::FP_Input>();
    EXPECT_TRUE(in.UseMobileInput);
    EXPECT_EQ(in.MoveInput(), Vector2::Zero());
    EXPECT_EQ(in.LookInput(), Vector2::Zero());
    EXPECT_EQ(in.ShotInput(), Vector2::Zero());
    EXPECT_FALSE(in.Shoot() || in.Reload() || in.Run() || in.Jump() || in.Crouch());
}

TEST_F(PlayerFixture, InventoryButtonIsSpaceHeldOnDesktopOnly) {
    for (const bool withTouch : {false, true}) {
        touch = withTouch;
        ASSERT_TRUE(Load(FloorJson() + "," + PlayerJson()));
        // Fetched again in each pass, because Load replaces the world and a reference from the
        // pass before would dangle.
        const player::FP_Input& in = Get<player::FP_Input>();
        EXPECT_EQ(in.UseMobileInput, withTouch);
        world->Step(kDt);
        EXPECT_FALSE(in.InventoryButton());
        KeyDown(Key::Space);
        world->Step(kDt);
        // The same key press goes in on both passes; only the desktop pass may see it.
        EXPECT_EQ(in.InventoryButton(), !withTouch) << "touch " << withTouch;
        KeyUp(Key::Space);
        world->Step(kDt);
        EXPECT_FALSE(in.InventoryButton());
    }
}

TEST_F(TouchControls, JoystickScalesLinearlyInsideTheDragRadiusAndSaturatesBeyond) {
    LoadTouch();
    struct Case {
        float dx, dy;
        Vector2 expected;
    };
    // Full deflection comes at 65 pixels: 32.5 / 65 = 0.5, while 130 and 140 are cut to 1. The
    // farthest press, at 140, still lands on the 300-unit square, which reaches 150 from its
    // centre. The offset (30, 40) is 50 long, so both axes stay linear.
    const std::vector<Case> cases = {{0, 32.5f, {0, 0.5f}},
                                     {65, 0, {1, 0}},
                                     {-130, 0, {-1, 0}},
                                     {0, -140, {0, -1}},
                                     {30, 40, {30 / 65.f, 40 / 65.f}}};
    for (const Case& c : cases) {
        Down(0, L::kStickX + c.dx, L::kStickY + c.dy);
        world->Step(kDt);
        const Vector2 got = Facade().MoveInput();
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.dx << ", " << c.dy;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.dx << ", " << c.dy;
        // The length is bounded as well as the axes; the slack is for float rounding.
        EXPECT_LE(got.Magnitude(), 1.0f + 1e-5f);
        // Each case has to start from a resting stick, so the finger lifts and a second passes
        // before the next press.
        Up(0, L::kStickX + c.dx, L::kStickY + c.dy);
        Run(1.0);  // the stick returns to the centre
        EXPECT_LT(Facade().MoveInput().Magnitude(), 1e-3f);
    }
}

TEST_F(TouchControls, JoystickFollowsTheDragAndReturnsAfterRelease) {
    LoadTouch();
    auto& stick = Get<player::FP_Joystick>("Joystick");
    std::vector<std::string> events;
    stick.OnStartJoystickMovement.Add(
        [&](player::FP_Joystick&, Vector2) { events.push_back("start"); });
    stick.OnJoystickMovement.Add([&](player::FP_Joystick&, Vector2) { events.push_back("move"); });
    stick.OnEndJoystickMovement.Add([&](player::FP_Joystick&) { events.push_back("end"); });
    Down(0, L::kStickX, L::kStickY);
    world->Step(kDt);
    EXPECT_TRUE(stick.IsPressed());
    // 300 pixels up is outside the joystick's own square, so the drag must keep following a finger
    // that has left the control.
    Move(0, L::kStickX, L::kStickY + 300);
    world->Step(kDt);
    EXPECT_NEAR(Facade().MoveInput().y, 1.0f, 1e-4f);
    Up(0, L::kStickX, L::kStickY + 300);
    world->Step(kDt);
    EXPECT_FALSE(stick.IsPressed());
    const float justAfter = Facade().MoveInput().Magnitude();
    EXPECT_GT(justAfter, 0.5f);  // not snapped back: it returns over time
    Run(0.1);
    EXPECT_LT(Facade().MoveInput().Magnitude(), justAfter * 0.5f);
    // Checked after the glide back, so a "move" raised by the returning stick would fail here.
    EXPECT_THAT(events, ::testing::ElementsAre("start", "move", "end"));
}

TEST_F(TouchControls, JoystickRotateTurnsATargetTowardTheStick) {
    LoadTouch();
    auto& stick = Get<player::FP_Joystick>("Joystick");
    // The floor is a handy target: BoxJson gives it no rotation, so it starts at the identity.
    lantern::Transform& target = Object("Floor")->GetTransform();
    stick.Rotate(1000, &target);
    EXPECT_EQ(target.Rotation(), lantern::Quaternion::Identity())
        << "a centred stick turns nothing";
    // 100 pixels is past the 65-pixel radius, so the stick reads (1, 0), which Rotate turns into a
    // heading along world x.
    Down(0, L::kStickX + 100, L::kStickY);  // full right
    world->Step(kDt);
    stick.Rotate(1000, &target);  // frame time x speed >= 1: all the way
    EXPECT_NEAR(target.Forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(target.Forward().z, 0.0f, 1e-4f);
}

// Three button behaviours side by side: crouch flips on each press, run lasts as long as its
// finger is down, and reload answers on release. Separate fingers let presses overlap.
TEST_F(TouchControls, ButtonsHoldToggleAndPulseForOneFrame) {
    LoadTouch();
    player::FP_Input& in = Facade();
    Down(1, L::kCrouchX, L::kCrouchY);
    Down(2, L::kRunX, L::kRunY);
    world->Step(kDt);
    EXPECT_TRUE(in.Crouch());
    EXPECT_TRUE(in.Run());
    Up(1, L::kCrouchX, L::kCrouchY);
    world->Step(kDt);
    EXPECT_TRUE(in.Crouch()) << "the toggle stays on after the finger leaves";
    EXPECT_TRUE(in.Run());
    Down(1, L::kCrouchX, L::kCrouchY);
    Up(2, L::kRunX, L::kRunY);
    world->Step(kDt);
    EXPECT_FALSE(in.Crouch()) << "a second press flips it back";
    EXPECT_FALSE(in.Run());

    Down(3, L::kReloadX, L::kReloadY);
    world->Step(kDt);
    EXPECT_FALSE(in.Reload());
    // Only queued here; the first Step of the loop delivers it, so the pulse belongs to the first
    // sample and must be gone by the second.
    Up(3, L::kReloadX, L::kReloadY);
    std::vector<bool> reload;
    for (int i = 0; i < 4; ++i) {
        world->Step(kDt);
        reload.push_back(in.Reload());
    }
    EXPECT_THAT(reload, ::testing::ElementsAre(true, false, false, false));
}

TEST_F(TouchControls, LookPadTracksOneFingerAndReportsEveryTap) {
    LoadTouch();
    auto& pad = Get<player::FP_Lookpad>("LookPad");
    std::vector<std::pair<int, float>> ups;
    pad.OnPointerUpEvent.Add(
        [&](lantern::PointerEventData& e, float held) { ups.emplace_back(e.pointerId, held); });
    Down(0, 1000, 600);
    world->Step(kDt);
    EXPECT_TRUE(pad.IsPressed());
    Move(0, 1030, 600);
    world->Step(kDt);
    // 30 pixels this frame, times the pad's sensitivity.
    EXPECT_NEAR(Facade().LookInput().x, 30 * pad.Sensitivity, 1e-3f);
    // A frame without a move reads zero: the look input is the movement of one frame, not the
    // distance from where the finger went down.
    world->Step(kDt);
    EXPECT_NEAR(Facade().LookInput().x, 0, 1e-4f);
    Run(0.5);
    // A second finger's tap: reported with the tracked finger's held time; the first stays.
    Down(1, 1200, 700);
    world->Step(kDt);
    Up(1, 1200, 700);
    world->Step(kDt);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].first, 1);
    // Finger 0 has been down for the half second plus four single steps: its move, the idle frame,
    // and the second finger's down and up. That is about 0.567 s, with two frames of tolerance.
    EXPECT_NEAR(ups[0].second, 0.5f + 4 * kDt, 2 * kDt);
    EXPECT_TRUE(pad.IsPressed());
    Up(0, 1030, 600);
    world->Step(kDt);
    EXPECT_FALSE(pad.IsPressed());
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[1].first, 0);
}

TEST_F(TouchControls, PausedLookPadTakesNoFingerButStillReportsTheUp) {
    LoadTouch();
    auto& pad = Get<player::FP_Lookpad>("LookPad");
    int ups = 0;
    pad.OnPointerUpEvent.Add([&](lantern::PointerEventData&, float) { ++ups; });
    // Paused only after LoadTouch, so the scene's first frame still runs at normal speed.
    world->GetTime().SetTimeScale(0);
    Down(0, 1000, 600);
    world->Step(kDt);
    EXPECT_FALSE(pad.IsPressed());
    Move(0, 1100, 600);
    world->Step(kDt);
    EXPECT_EQ(Facade().LookInput(), Vector2::Zero());
    Up(0, 1100, 600);
    world->Step(kDt);
    EXPECT_EQ(ups, 1);
}

/// An inventory bar as the look pad sees it: only its aiming events.
class AimingBar final : public player::AimingEvents {
public:
    // Makes itself the current bar on construction. There is no destructor here, so giving that
    // place up again is left to the base class.
    AimingBar() { SetCurrent(this); }
};

TEST_F(TouchControls, AnAimedThrowDragTurnsTheViewAndEndsWithThePadsPointerUp) {
    // Made before the scene loads, so a current bar already exists when the look pad starts.
    auto bar = std::make_unique<AimingBar>();
    LoadTouch();
    auto& pad = Get<player::FP_Lookpad>("LookPad");
    int ups = 0;
    pad.OnPointerUpEvent.Add([&](lantern::PointerEventData&, float) { ++ups; });
    lantern::PointerEventData e;
    // The aiming events are raised directly and bypass the input queue, so this pointer matches no
    // finger the test has put down.
    e.pointerId = 4;
    e.position = {1500, 600};
    bar->OnBeginAiming.Raise(e);
    world->Step(kDt);
    EXPECT_TRUE(pad.IsPressed());
    // From 1500 to 1540 is the 40 pixels expected below.
    e.position = {1540, 600};
    bar->OnAiming.Raise(e);
    world->Step(kDt);
    EXPECT_NEAR(Facade().LookInput().x, 40 * pad.Sensitivity, 1e-3f);
    bar->OnEndAiming.Raise(e);
    world->Step(kDt);
    EXPECT_FALSE(pad.IsPressed());
    EXPECT_EQ(ups, 1);
    // The bar goes first (its scene object is destroyed before the pad's): nothing dangles.
    bar.reset();
    EXPECT_EQ(player::AimingEvents::Current(), nullptr);
    // The pad outlives the bar here: it runs some frames and is then destroyed, and neither may
    // reach for the bar's events.
    Run(0.1);
    world.reset();
}

TEST_F(TouchControls, SensitivityGoesToTheStoredPreference) {
    LoadTouch();
    Get<player::FP_Lookpad>("LookPad").ChangeSensitivity(3.5f);
    EXPECT_FLOAT_EQ(Get<player::FP_Lookpad>("LookPad").Sensitivity, 3.5f);
    // The fallback of 0 differs from 3.5, so a preference that was never stored fails the check.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("Sensitivity", 0), 3.5f);
}

}  // namespace
}  // namespace stillhouse::test
