// The small screen components: the play-time clock, one-time tutorials, platform events, the
// frame-rate read-out, the version label, the blur ramp and the width fitting.

#include <gmock/gmock.h>

#include "engine/render/graphic_material.h"
#include "engine/runtime/application.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/styled_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ui/adjust_width_to_image.h"
#include "game/ui/fps_display.h"
#include "game/ui/game_timer.h"
#include "game/ui/manual_manager.h"
#include "game/ui/platform_events.h"
#include "game/ui/set_image_blur.h"
#include "menu_fixture.h"

namespace stillhouse::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

TEST(GameTimerFormat, WholeSecondsAsHoursMinutesSeconds) {
    // The cases pin how seconds are cut, not rounded: 59.99 stays at 59, and 3725.9 is 1 h (3600)
    // + 2 min (120) + 5.9 s, shown as 01:02:05. Hours do not wrap into days and may take more than
    // two digits, as 360000 / 3600 = 100 shows.
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {
        {0, "00:00:00"},       {59.99f, "00:00:59"},  {60, "00:01:00"},
        {3725.9f, "01:02:05"}, {360000, "100:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameTimer::Format(c.seconds), c.shown) << c.seconds;
}

class ScreenTest : public MenuFixture {};

TEST_F(ScreenTest, TheClockCountsGameTimeOnlyWhileRunning) {
    ASSERT_TRUE(Load(R"([
      {"id": "label", "name": "Label", "components": [{"type": "Lantern.RectTransform"},
         {"type": "Lantern.StyledText", "text": "--"}]},
      {"name": "Clock", "components": [{"type": "GameTimer", "timerText": "label"}]}])"));
    auto& clock = Get<GameTimer>("Clock");
    auto& label = Get<lantern::StyledText>("Label");
    // A full second of frames must leave the scene's own "--" in place: the clock writes nothing
    // to its label before StartTimer.
    Run(1.0, kDt);
    EXPECT_EQ(label.text, "--");
    InFrame([&] { clock.StartTimer(); });
    // This makes 244 frames of 0.25 s, a step that binary floats hold exactly, so the sum gathers
    // no rounding error. Even if the starting frame adds its own 0.1 s, 61.1 still shows as
    // 00:01:01.
    Run(61.0, 0.25f);
    EXPECT_EQ(label.text, "00:01:01");
    // With a time scale of 0 the frames go on but game time stands still, so the running clock has
    // to hold its value without being stopped.
    world->GetTime().SetTimeScale(0);
    Run(5.0, 0.25f);
    EXPECT_EQ(label.text, "00:01:01");
    world->GetTime().SetTimeScale(1);
    InFrame([&] { clock.StopTime(); });
    Run(5.0, 0.25f);
    EXPECT_FALSE(clock.IsRunning());
    // The clock is already stopped here, so the label must go back to zero through the reset
    // itself and not through a counting frame.
    InFrame([&] { clock.ResetTimer(); });
    EXPECT_EQ(label.text, "00:00:00");
}

// Two rows share the name "Pickup", the first for both kinds of device and the second for desktop
// only, while "Throw" is for touch only. A flag left out of a row counts as false, which is what
// keeps "Throw" silent on a desktop.
constexpr const char* kManuals = R"([
  {"id": "log", "name": "Log", "components": [{"type": "Lantern.DebugLog"}]},
  {"name": "Manuals", "components": [{"type": "ManualManager", "EventsArray": [
     {"nameList": "Pickup", "showPC": true, "showMobile": true,
      "events": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "pickup 1"}]},
     {"nameList": "Pickup", "showPC": true,
      "events": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "pickup 2"}]},
     {"nameList": "Throw", "showMobile": true,
      "events": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "throw"}]}]}]}])";

TEST_F(ScreenTest, EachTutorialShowsOncePerInstallationOnTheDevicesItIsFor) {
    ASSERT_TRUE(Load(kManuals));
    lantern::test::LogCapture log;
    world->Step(kDt);
    // This reference belongs to the present world. Restart builds a new one, so the later steps
    // look the manager up again instead of reusing it.
    auto& manuals = Get<ManualManager>("Manuals");
    InFrame([&] {
        manuals.ShowManual("Pickup");  // both rows of the name
        manuals.ShowManual("Pickup");  // already shown
        manuals.ShowManual("Throw");   // touch only, this is a desktop: never shown or marked
        manuals.ShowManual("pickup");  // names match exactly
    });
    EXPECT_THAT(log.Infos(), ElementsAre("Log: pickup 1", "Log: pickup 2"));
    // Both "Pickup" rows share this one stored key, so marking it for the first row must not keep
    // the second from showing in the same call.
    EXPECT_EQ(Prefs().GetInt("Pickup"), 1);
    EXPECT_FALSE(Prefs().HasKey("Throw"));

    ASSERT_TRUE(Restart());  // a later run remembers
    // The capture outlives the restart, so the lines of the earlier run have to be dropped before
    // the new run is judged.
    log.Clear();
    world->Step(kDt);
    InFrame([&] { Get<ManualManager>("Manuals").ShowManual("Pickup"); });
    EXPECT_THAT(log.Infos(), Not(Contains("Log: pickup 1")));

    app.SetTouchControls(true);  // a touch device shows the touch row
    ASSERT_TRUE(Restart());
    log.Clear();
    world->Step(kDt);
    InFrame([&] { Get<ManualManager>("Manuals").ShowManual("Throw"); });
    EXPECT_THAT(log.Infos(), Contains("Log: throw"));

    // Before the manager's first frame even a touch device counts as a desktop.
    Prefs().DeleteAll();
    ASSERT_TRUE(Restart());
    log.Clear();
    // Called directly, because InFrame would step the world and so give the manager its first
    // frame. Touch controls are still on from above, yet "Throw" stays silent and both desktop
    // rows of "Pickup" show, which they can do again only because the stored marks were deleted.
    Get<ManualManager>("Manuals").ShowManual("Throw");
    Get<ManualManager>("Manuals").ShowManual("Pickup");
    EXPECT_THAT(log.Infos(), ElementsAre("Log: pickup 1", "Log: pickup 2"));
}

TEST_F(ScreenTest, PlatformEventsFireTheDevicesEventAtStartOnlyWhenAsked) {
    const std::string objects = R"([
      {"id": "log", "name": "Log", "components": [{"type": "Lantern.DebugLog"}]},
      {"name": "At Start", "components": [{"type": "PlatformEvents", "startEventAtStart": true,
         "MobileEvent": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "mobile"}],
         "DesktopEvent": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "desktop"}]}]},
      {"name": "On Call", "components": [{"type": "PlatformEvents",
         "DesktopEvent": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "called"}]}]}])";
    ASSERT_TRUE(Load(objects));
    lantern::test::LogCapture log;
    world->Step(kDt);
    // "On Call" leaves startEventAtStart out, so it adds no line here and fires only through
    // StartEvent below.
    EXPECT_THAT(log.Infos(), ElementsAre("Log: desktop"));
    InFrame([&] { Get<PlatformEvents>("On Call").StartEvent(); });
    EXPECT_THAT(log.Infos(), ElementsAre("Log: desktop", "Log: called"));

    // The setting lives in the application, not in the world, so it survives the restart and is in
    // place when the new component starts.
    app.SetTouchControls(true);
    ASSERT_TRUE(Restart());
    log.Clear();
    world->Step(kDt);
    EXPECT_THAT(log.Infos(), ElementsAre("Log: mobile"));
}

TEST_F(ScreenTest, FrameRateReadOutCapsTheRateAndDrawsTheSmoothedRate) {
    ASSERT_TRUE(Load(R"([{"name": "Fps", "components": [{"type": "FPSDisplay"}]}])"));
    // Checked before any frame has run: loading the scene is enough to set the cap.
    EXPECT_EQ(app.TargetFrameRate(), FPSDisplay::kTargetFrameRate);
    // The label's font size and rectangle are worked out from the screen size, so it is fixed
    // before the frames that draw them.
    Input().SetScreenSize({1200, 600});
    Run(20.0, 0.04f);  // 25 frames per second, smoothed in long before
    const auto& labels = lantern::UiSystem::Of(*world)->Gui().Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "           FPS 25");
    EXPECT_EQ(labels[0].style.fontSize, 10);  // 2 × 600 ÷ 120
    EXPECT_EQ(labels[0].rect.height, 12);     // 2 × 600 ÷ 100
    EXPECT_EQ(labels[0].rect.width, 1200);

    Get<FPSDisplay>("Fps").SetShowFps(false);
    world->Step(0.04f);
    EXPECT_TRUE(lantern::UiSystem::Of(*world)->Gui().Labels().empty());
}

TEST_F(ScreenTest, VersionLabelShowsTheBuildsVersion) {
    // "Bare" has no text component to write to. It has no expectation of its own and is there so
    // that the frame below also runs over that case.
    ASSERT_TRUE(Load(R"([{"name": "Styled", "components": [{"type": "Lantern.RectTransform"},
                            {"type": "Lantern.StyledText"}, {"type": "VersionText"}]},
                         {"name": "Basic", "components": [{"type": "Lantern.RectTransform"},
                            {"type": "Lantern.Text"}, {"type": "VersionText"}]},
                         {"name": "Bare", "components": [{"type": "VersionText"}]}])"));
    world->Step(kDt);
    const std::string version(lantern::Application::Version());
    EXPECT_EQ(Get<lantern::StyledText>("Styled").text, version);
    EXPECT_EQ(Get<lantern::Text>("Basic").text, version);
}

class BlurTest : public MenuFixture {
protected:
    BlurTest() {
        WriteFile(
            "materials/Blur.json",
            R"({"type": "Lantern.Material", "shader": "Blur", "floats": [{"name": "_BlurAmount", "value": 0}]})");
    }
    // The doubled braces are fmt's escapes for plain JSON braces; only {0} is filled in.
    // transitionSpeed acts as a duration: with 1 a change takes one second, with 0 it is written
    // at once.
    void LoadWithSpeed(float speed) {
        ASSERT_TRUE(Load(fmt::format(R"([
          {{"id": "back", "name": "Back", "components": [{{"type": "Lantern.RectTransform"}},
             {{"type": "Lantern.Image"}}, {{"type": "Lantern.GraphicMaterial", "material": "materials/Blur"}}]}},
          {{"name": "Blur", "components": [{{"type": "SetImageBlur", "transitionSpeed": {0}, "targetObject": "back"}}]}}])",
                                     speed)));
        world->Step(kDt);
    }
    // Reads the value from the target's material, where the change has to arrive, while BlurAmount
    // is the component's own figure.
    float Strength() {
        return lantern::GraphicMaterial::Of(*Object("Back"))->GetFloat("_BlurAmount");
    }
    // Looked up on each call, since a test may load a second world and a kept reference would not
    // outlive the first.
    SetImageBlur& Blur() { return Get<SetImageBlur>("Blur"); }
};

TEST_F(BlurTest, ASecondChangeStartsWhereTheFirstStoodAndTakesTheWholeTime) {
    LoadWithSpeed(1.0f);
    InFrame([&] { Blur().SetBlurAmount(5); });  // the first write is at once, from 0
    EXPECT_EQ(Strength(), 0.0f);
    Run(0.4, kDt);
    EXPECT_NEAR(Strength(), 2.0f, 1e-4f);  // 0.4 s of 1 s
    InFrame([&] { Blur().SetBlurAmount(0); });
    EXPECT_NEAR(Strength(), 2.0f, 1e-4f);  // from where it stood
    // Going from 2 to 0 over the full second gives 2 × 0.5 = 1 here. At the first change's pace of
    // 5 per second the blur would have reached 0 after 0.4 s, so this value tells a fixed duration
    // from a fixed rate.
    Run(0.5, kDt);
    EXPECT_NEAR(Strength(), 1.0f, 1e-4f);  // half-way after half the full second
    Run(0.5, kDt);
    EXPECT_NEAR(Strength(), 0.0f, 1e-4f);
    EXPECT_NEAR(Blur().BlurAmount(), 0.0f, 1e-4f);
}

TEST_F(BlurTest, AChangeHoldsWhileTheGameIsPausedAndZeroTimeWritesAtOnce) {
    LoadWithSpeed(1.0f);
    world->GetTime().SetTimeScale(0);
    InFrame([&] { Blur().SetBlurAmount(8); });
    Run(1.0, kDt);
    EXPECT_EQ(Strength(), 0.0f);
    world->GetTime().SetTimeScale(1);
    // One frame more than the second needs, as ten rounded steps of 0.1 may not add up to exactly
    // 1. The extra frame also shows that the ramp ends at 8 and does not run on to 8.8.
    Run(1.1, kDt);
    EXPECT_NEAR(Strength(), 8.0f, 1e-4f);

    LoadWithSpeed(0.0f);
    InFrame([&] { Blur().SetBlurAmount(3); });
    EXPECT_EQ(Strength(), 3.0f);
}

TEST_F(ScreenTest, BoxFitsThePictureAtItsHeightButNeverWiderThanItsElement) {
    // The box is 100 high, so the first sprite needs 100 × 200 / 100 = 200. The second would need
    // 400 but is held to 300, the width of the picture's own element. The box starts at 50, so
    // neither result can come from its initial size.
    const struct {
        const char* sprite;
        float width;
    } cases[] = {{R"({"texture": "t.png", "rect": [0, 0, 200, 100]})", 200},
                 {R"({"texture": "t.png", "rect": [0, 0, 400, 100]})", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        ASSERT_TRUE(Load(fmt::format(R"([
          {{"name": "Canvas", "components": [{{"type": "Lantern.RectTransform"}}, {{"type": "Lantern.Canvas", "scaleMode": "ConstantPixelSize"}}],
           "children": [
            {{"id": "picture", "name": "Picture", "components": [{{"type": "Lantern.RectTransform", "sizeDelta": [300, 100]}},
               {{"type": "Lantern.Image", "sprite": {0}}}]}},
            {{"name": "Box", "components": [{{"type": "Lantern.RectTransform", "sizeDelta": [50, 100]}},
               {{"type": "Lantern.LayoutElement"}}, {{"type": "AdjustWidthToImage", "targetImage": "picture"}}]}}]}}])",
                                     c.sprite)));
        world->Step(kDt);
        EXPECT_FLOAT_EQ(Get<lantern::RectTransform>("Box").Size().x, c.width);
        // The fitted width goes to the layout element as well as to the rectangle, and the two
        // must agree.
        EXPECT_FLOAT_EQ(Get<lantern::LayoutElement>("Box").preferredWidth, c.width);
    }
}

}  // namespace
}  // namespace stillhouse::test
