// The view: mouse and stick look, pitch limits, the stored sensitivity, the Space key that frees
// the cursor and freezes the view, the head following a crouch, and the head bob.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "game/player/fp_cursor_controller.h"
#include "game/player/fp_lookpad.h"
#include "player_fixture.h"
#include "touch_controls_json.h"

namespace stillhouse::test {
namespace {

using lantern::InputEvent;
using lantern::Key;
using lantern::Vector2;
using lantern::Vector3;

// Feeds synthetic mouse, stick and key events to a loaded player scene, steps the world, and reads
// back what the view did. Sideways movement turns the body, so it is read as the body's yaw, while
// up and down movement tilts the head and is read from the look component. Stored settings and the
// touch flag are set before a scene is loaded, because the components take them up as they start.
// An event pushed between steps shows its effect after the next step.
class CameraLook : public PlayerFixture {
protected:
    void LoadPlayer() {
        ASSERT_TRUE(Load(FloorJson() + "," + PlayerJson() + "," +
                         R"({"name": "Cursor", "components": [
                              {"type": "Ferrowin.PlayerControls.FP_CursorController", "_playerController": "player"}]})"));
        // Gives the player time to settle on the floor, so that each test starts from rest.
        Run(0.3);
    }
    player::FP_CameraLook& Look() const { return Get<player::FP_CameraLook>(); }
    float Yaw() const { return Body().EulerAngles().y; }
    /// Moves the mouse by (dx, dy) pixels in each of `frames` frames.
    void Mouse(float dx, float dy, int frames) {
        for (int i = 0; i < frames; ++i) {
            // One event per frame: the total movement is dx times `frames`, so 10 pixels over 30
            // frames is 300 pixels.
            Push(InputEvent::MouseMove({dx, dy}));
            world->Step(kDt);
        }
    }
};

TEST_F(CameraLook, PitchStaysWithinItsLimits) {
    LoadPlayer();
    // 80 pixels in each of 200 frames is 16000 pixels, far more than the limit needs, so the value
    // read is the clamp itself.
    Mouse(0, 80, 200);
    EXPECT_FLOAT_EQ(Look().RotationY(), 60.0f);
    // Looking up is a negative turn about x, and the angle is reported from 0 to 360, so a pitch
    // of 60 reads as 300.
    EXPECT_NEAR(Object("Head")->GetTransform().LocalEulerAngles().x, 300.0f, 0.01f);  // -60
    Mouse(0, -80, 400);
    EXPECT_FLOAT_EQ(Look().RotationY(), -60.0f);
}

TEST_F(CameraLook, AStoredSensitivityOfFiveTurnsTwoAndAHalfTimesAsFar) {
    LoadPlayer();
    Mouse(10, 0, 30);
    // Lets the turn come to rest before its angle is read.
    Run(0.5);
    const float defaultTurn = Yaw();
    // Stored before the second load, since the new look component reads it when it starts.
    Prefs().SetFloat("Sensitivity", 5);
    LoadPlayer();
    EXPECT_FLOAT_EQ(Look().LookSensitivity, 5.0f);
    Mouse(10, 0, 30);
    Run(0.5);
    // The default sensitivity is 2, and 5 / 2 = 2.5. The yaw wraps at 360, so the comparison holds
    // only while the larger turn stays below a full circle.
    EXPECT_NEAR(Yaw(), defaultTurn * 2.5f, 0.01f);
    Look().ChangeSensitivity(3);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("Sensitivity", 0), 3.0f);
}

TEST_F(CameraLook, TheMouseWinsOverTheRightStick) {
    LoadPlayer();
    // A stick keeps its last value until another event changes it, so one push holds it for the
    // whole test.
    Push(InputEvent::Gamepad(lantern::GamepadAxis::RightStickX, 1.0f));
    Run(0.5);
    const float stickTurn = Yaw();
    EXPECT_GT(stickTurn, 1.0f) << "the stick turns the view through RightJoystickX";
    Mouse(-40, 0, 30);  // the mouse turns the other way while the stick is still pushed
    // Maps the yaw to -180 to 180 first: a view turned left past zero to 350 counts as -10, not as
    // a larger turn than the stick's.
    EXPECT_LT(Yaw() < 180 ? Yaw() : Yaw() - 360, stickTurn);
}

TEST_F(CameraLook, SpaceFreesTheCursorAndFreezesTheViewButNotTheHead) {
    LoadPlayer();
    lantern::InputSystem& in = Input();
    EXPECT_FALSE(in.CursorVisible());
    EXPECT_EQ(in.CursorLock(), lantern::CursorLockMode::Locked);
    // Space stays down from here until the cursor is locked again below; the view is frozen only
    // while it is held.
    KeyDown(Key::Space);
    world->Step(kDt);
    EXPECT_TRUE(in.CursorVisible());
    EXPECT_EQ(in.CursorLock(), lantern::CursorLockMode::None);
    const float yaw = Yaw();
    Mouse(50, 50, 20);
    EXPECT_FLOAT_EQ(Yaw(), yaw);
    // No mouse movement came before Space, so the pitch is still the one the scene loaded with.
    EXPECT_FLOAT_EQ(Look().RotationY(), 0.0f);
    // The head still follows the capsule down into a crouch.
    const float headBefore = Object("Head")->GetTransform().LocalPosition().y;
    KeyDown(Key::C);
    world->Step(kDt);
    KeyUp(Key::C);
    Run(1.5);  // Space is also the jump key: down again first
    // The height is local to the player, so the jump that Space also starts does not enter into
    // it.
    EXPECT_LT(Object("Head")->GetTransform().LocalPosition().y, headBefore - 0.4f);
    KeyUp(Key::Space);
    world->Step(kDt);
    EXPECT_FALSE(in.CursorVisible());
    EXPECT_EQ(in.CursorLock(), lantern::CursorLockMode::Locked);
    // Checked without a step in between: disabling the component must free the cursor at once.
    Get<player::FP_CursorController>("Cursor").SetEnabled(false);
    EXPECT_TRUE(in.CursorVisible()) << "a disabled cursor controller gives the cursor back (menus)";
}

TEST_F(CameraLook, CursorIsLeftAloneWithTouchControls) {
    touch = true;
    LoadPlayer();
    EXPECT_TRUE(Input().CursorVisible());
    // A whole press and release, because with keyboard controls it is the release that locks the
    // cursor.
    KeyDown(Key::Space);
    world->Step(kDt);
    KeyUp(Key::Space);
    world->Step(kDt);
    EXPECT_TRUE(Input().CursorVisible());
    EXPECT_EQ(Input().CursorLock(), lantern::CursorLockMode::None);
}

TEST_F(CameraLook, HeadBobGrowsWhileWalkingAndFadesOutStandingStill) {
    LoadPlayer();
    KeyDown(Key::W);
    Run(2.0);
    EXPECT_GT(Look().HeadBobFade(), 0.5f);
    const float cycle = Look().HeadBobCycle();
    EXPECT_GT(cycle, 1.0f);
    KeyUp(Key::W);
    Run(0.5);
    // Sampled half a second after the key is released, while the bob is still dying away, to
    // compare with the later value.
    const float fading = Look().HeadBobFade();
    Run(3.0);
    EXPECT_LT(Look().HeadBobFade(), fading);
    EXPECT_LT(Look().HeadBobFade(), 0.1f);
    const float stopped = Look().HeadBobCycle();
    Run(1.0);
    EXPECT_FLOAT_EQ(Look().HeadBobCycle(), stopped) << "the cycle stops growing";
}

TEST_F(CameraLook, ALandingDipsTheCameraAndTheSpringSettles) {
    ASSERT_TRUE(Load(FloorJson() + "," + PlayerJson("0 3 0")));
    float lowest = 0;
    for (int i = 0; i < 120; ++i) {
        world->Step(kDt);
        // Keeps the lowest point over all frames, since the dip is brief and has partly recovered
        // by the time the loop ends.
        lowest = std::min(lowest, Get<player::FP_CameraLook>().SpringPos());
    }
    EXPECT_LT(lowest, -0.1f);
    Run(2.0);
    // The tolerance around zero is practically nothing, so the spring has to stop at rest and not
    // just swing ever less.
    EXPECT_FLOAT_EQ(Get<player::FP_CameraLook>().SpringPos(), 0.0f);
}

TEST_F(PlayerFixture, ASettingsSliderLinkedAtTheRootDrivesCameraLookAndLookPad) {
    ASSERT_TRUE(Load(FloorJson()));
    Prefs().SetFloat("Sensitivity", 4);
    world->Step(kDt);  // written to the data folder at the end of the frame
    touch = true;
    // The link refers to the slider, player and look pad by id, although all three come later in
    // the scene. The slider's range reaches 10, which leaves room for both 4 and 6.5.
    ASSERT_TRUE(Load(
        R"({"name": "Rig", "components": [{"type": "Ferrowin.PlayerControls.SensitivitySliderLink",
                          "slider": "slider", "cameraLook": "player", "lookPad": "lookpad"}]},)" +
        FloorJson() + "," + PlayerJson("0 0 0", "", TouchInputsJson()) + "," + TouchControlsJson() +
        R"(, {"id": "slider", "name": "Slider", "layer": "UI", "components": [
                          {"type": "Lantern.RectTransform"}, {"type": "Lantern.Slider", "maxValue": 10}]})"));
    world->Step(kDt);
    auto& slider = Get<lantern::Slider>("Slider");
    auto& pad = Get<player::FP_Lookpad>("LookPad");
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f) << "set from the stored value at the first frame";
    EXPECT_FLOAT_EQ(Get<player::FP_CameraLook>().LookSensitivity, 4.0f);
    EXPECT_FLOAT_EQ(pad.Sensitivity, 4.0f);
    // No step follows, so the change must reach the camera, the pad and the stored value within
    // this call.
    slider.SetValue(6.5f);
    EXPECT_FLOAT_EQ(Get<player::FP_CameraLook>().LookSensitivity, 6.5f);
    EXPECT_FLOAT_EQ(pad.Sensitivity, 6.5f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("Sensitivity", 0), 6.5f);
}

}  // namespace
}  // namespace stillhouse::test
