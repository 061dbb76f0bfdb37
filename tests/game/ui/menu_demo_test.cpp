// The game's own menu template (in the MenuDemo scene) walked with the keyboard and the game
// pad as a player would: first start, settings, a slider that keeps its value, the language,
// the key bindings, pause and resume.

#include <gmock/gmock.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/styled_text.h"
#include "engine/ui/ui_system.h"
#include "game/language/localization.h"
#include "game/language/localization_utils.h"
#include "game/player/fp_camera_look.h"
#include "game/ui/fps_display.h"
#include "game/ui/key_bindings_menu.h"
#include "game/ui/manager_menu.h"
#include "game/ui/manual_manager.h"
#include "game/ui/render_quality.h"
#include "menu_demo_types.h"
#include "support/content_fixture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace stillhouse::test {
namespace {

using lantern::Key;

// Each test plays the game's real content with its preferences in a temporary folder, so nothing
// stored by one test reaches the next. Scenes are driven by input events and whole frames, and
// Start() stands for quitting and running the game again.
class MenuDemoTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 30.0f;

    // The data path is set before Start, or the first run would use another preferences folder.
    // The device language object is a local that lives until the end of the constructor, so the
    // first start happens while it is in force.
    MenuDemoTest() {
        PrepareMenuDemoTypes();
        app.SetPersistentDataPath(data.Path());
        DeviceLanguage english("en");
        Start();
    }
    // The language event is static, so listeners left on it would be called in later tests. The
    // world goes first, so its components are gone before the list is emptied.
    ~MenuDemoTest() override {
        world.reset();
        Localization::OnLangaugeSet.RemoveAll();
    }

    /// A new run of the game on the same data folder.
    void Start() {
        // The old world is destroyed before the new one is made, as when a game quits. `app` and
        // `data` stay, and they carry the stored settings over. References to components taken
        // before this call are dangling afterwards.
        world.reset();
        world = std::make_unique<lantern::World>();
        ASSERT_TRUE(lantern::InstallEngineSystems(*world, app, {GameContentDir(), true}));
        ASSERT_TRUE(world->LoadSceneNow("MenuDemo"));
        Frames(3);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Step(kDt);
    }
    lantern::InputSystem& Input() { return *lantern::InputSystem::Of(*world); }
    // Press and release each get a frame of their own, so the game sees them as two changes. A tap
    // therefore advances the world by two frames.
    void Tap(Key key) {
        Input().Push(lantern::InputEvent::KeyDown(key));
        world->Step(kDt);
        Input().Push(lantern::InputEvent::KeyUp(key));
        world->Step(kDt);
    }
    // Returns the first object with the name, or null, and reaches inactive ones too, which the
    // hidden panels and the sleeping player depend on.
    lantern::GameObject* Find(const std::string& name) {
        lantern::GameObject* found = nullptr;
        world->ForEachObject([&](lantern::GameObject& go) {
            if (!found && go.Name() == name) found = &go;
        });
        return found;
    }
    // A missing object counts as hidden, so the name must be spelt exactly for an expected false
    // to mean anything.
    bool Shown(const std::string& name) {
        lantern::GameObject* go = Find(name);
        return go && go->ActiveInHierarchy();
    }
    std::string Focused() {
        lantern::GameObject* go = lantern::UiSystem::Of(*world)->Selected();
        return go ? go->Name() : "";
    }
    // The result is a reference, so there is nothing to return when the component is missing. The
    // failure is recorded with the object's name first and then the run stops.
    template <typename T>
    T& On(const std::string& name) {
        lantern::GameObject* go = Find(name);
        T* component = go ? go->GetComponent<T>() : nullptr;
        if (!component) {
            ADD_FAILURE() << "no component on " << name;
            std::abort();
        }
        return *component;
    }
    // Needs the main menu showing with the focus on its Play button: one step down is Settings,
    // and Return presses it.
    void OpenSettings() {
        Tap(Key::DownArrow);
        Tap(Key::Return);
        ASSERT_TRUE(Shown("Settings"));
    }
    lantern::Preferences& Prefs() { return lantern::AppServices::Of(*world)->Prefs(); }

    // Declared before `app` and `world`, so it is destroyed after them and the folder still exists
    // while they shut down.
    lantern::test::TempDir data{"stillhouse-menu"};
    lantern::Application app;
    std::unique_ptr<lantern::World> world;
};

TEST_F(MenuDemoTest, KeyboardWalksFromThePrivacyPanelThroughSettingsToPlayPauseAndResume) {
    EXPECT_TRUE(Shown("Privacy"));
    EXPECT_FALSE(Shown("Main Menu"));
    Tap(Key::Return);  // "Got it"
    EXPECT_TRUE(Shown("Main Menu"));
    EXPECT_EQ(Focused(), "Menu_Play");

    Tap(Key::DownArrow);
    EXPECT_EQ(Focused(), "Menu_Settings");
    Tap(Key::Return);
    EXPECT_TRUE(Shown("Settings"));
    EXPECT_EQ(Focused(), "Music");
    // The start value is read and not assumed. Two presses to the right add 0.1 in all, which is
    // 0.05 per press.
    const float before = On<lantern::Slider>("Music").Value();
    Tap(Key::RightArrow);
    Tap(Key::RightArrow);
    EXPECT_NEAR(On<lantern::Slider>("Music").Value(), before + 0.1f, 1e-5f);
    EXPECT_NEAR(Prefs().GetFloat("Music"), before + 0.1f, 1e-5f);
    Tap(Key::Escape);  // back
    EXPECT_FALSE(Shown("Settings"));
    EXPECT_TRUE(Shown("Main Menu"));

    EXPECT_EQ(Focused(), "Menu_Play");
    Tap(Key::Return);
    EXPECT_FALSE(Shown("Main Menu"));
    EXPECT_TRUE(Shown("Game Canvas"));
    Frames(10);
    // Capturing starts just before the pause, so the only menu lines caught are one for the pause
    // and one for the resume.
    lantern::test::LogCapture log;
    Tap(Key::Escape);
    EXPECT_TRUE(Shown("Pause"));
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    Frames(10);
    Tap(Key::Escape);  // the pause menu's Cancel resumes; the same press does not pause again
    Frames(2);
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_EQ(world->GetTime().TimeScale(), 1.0f);
    std::vector<std::string> flow;
    for (const auto& line : log.Infos()) {
        if (line.starts_with("[ManagerMenu.")) flow.push_back(line);
    }
    // Both lines end with the game time after " at ". Comparing them from there on ignores the
    // rest of the text, and equal ends mean that time did not move during the pause.
    ASSERT_EQ(flow.size(), 2u);
    // The game time stood still between the two lines.
    EXPECT_EQ(flow[0].substr(flow[0].find(" at ")), flow[1].substr(flow[1].find(" at ")));

    // A later run: the main menu at once, the slider where it was left.
    Start();
    EXPECT_TRUE(Shown("Main Menu"));
    EXPECT_NEAR(On<lantern::Slider>("Music").Value(), before + 0.1f, 1e-5f);
}

TEST_F(MenuDemoTest, TheSensitivitySliderReachesThePlayerAndIsKept) {
    using Ferrowin::PlayerControls::FP_CameraLook;
    Tap(Key::Return);
    OpenSettings();
    // The focus starts on Music, so two steps down pass Effects and land on Sensitivity.
    Tap(Key::DownArrow);
    Tap(Key::DownArrow);
    ASSERT_EQ(Focused(), "Sensitivity");
    const float before = On<lantern::Slider>("Sensitivity").Value();
    Tap(Key::RightArrow);
    const float after = On<lantern::Slider>("Sensitivity").Value();
    EXPECT_GT(after, before);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("Sensitivity"), after);
    // The player object is still inactive at this point. The new value reaches it all the same, so
    // waking it later needs no extra step.
    EXPECT_FLOAT_EQ(On<FP_CameraLook>("Player").LookSensitivity, after);  // asleep, but told

    // Closing the settings puts the focus back on Play, so the Return that follows starts the
    // game.
    Tap(Key::Escape);
    Tap(Key::Return);  // Play wakes the player
    EXPECT_TRUE(Shown("Player"));
    Start();
    EXPECT_FLOAT_EQ(On<lantern::Slider>("Sensitivity").Value(), after);
}

TEST_F(MenuDemoTest, ATutorialShowsOnceAndGoesAwayByItself) {
    Tap(Key::Return);
    Tap(Key::Return);  // Play
    auto& manuals = On<ManualManager>("Menu");
    // The name given here is also the key under which the showing is stored, and that stored 1 is
    // what keeps the second call below from showing it again.
    manuals.ShowManual("TutorialPickup");
    Frames(2);
    EXPECT_TRUE(Shown("Tutorial Pickup"));
    EXPECT_EQ(Prefs().GetInt("TutorialPickup"), 1);
    // At 30 frames a second, 6.5 seconds are about 195 frames, long enough for the panel to close
    // without any input.
    Frames(static_cast<int>(6.5f / kDt));
    EXPECT_FALSE(Shown("Tutorial Pickup"));
    manuals.ShowManual("TutorialPickup");
    Frames(2);
    EXPECT_FALSE(Shown("Tutorial Pickup"));
}

TEST_F(MenuDemoTest, TheFrameCounterChoiceHidesItAndIsKept) {
    Tap(Key::Return);
    OpenSettings();
    // The second entry of the list hides the counter. SetValue raises the change as a choice by
    // the player would, so the display and the caption follow at once.
    On<lantern::Dropdown>("ShowFps").SetValue(1);  // hidden
    EXPECT_FALSE(On<FPSDisplay>("Game Canvas").ShowFps);
    EXPECT_EQ(On<lantern::Dropdown>("ShowFps").captionText->text, "Hidden");
    Start();
    EXPECT_FALSE(On<FPSDisplay>("Game Canvas").ShowFps);
}

TEST_F(MenuDemoTest, TheResolutionChoiceIsKeptAndAppliedAgainAtTheNextStart) {
    Tap(Key::Return);
    OpenSettings();
    auto& resolution = On<lantern::Dropdown>("RenderScale");
    EXPECT_EQ(resolution.Value(), 0);
    EXPECT_EQ(resolution.captionText->text, "100 % (sharpest)");
    EXPECT_FLOAT_EQ(On<RenderQuality>("Menu").Scale(), 1.0f);
    // The choices map to a scale: index 0 is 100 % or 1.0, and index 2 is 50 % or 0.5. The index
    // is what gets stored, not the scale.
    resolution.SetValue(2);
    EXPECT_EQ(resolution.captionText->text, "50 % (fastest)");
    EXPECT_EQ(Prefs().GetInt("RenderScale"), 2);
    EXPECT_FLOAT_EQ(On<RenderQuality>("Menu").Scale(), 0.5f);
    {
        lantern::test::LogCapture log;
        // An index past the choices is refused with a log line, and the scale in force stays at
        // 0.5.
        On<RenderQuality>("Menu").SetQualityChoice(3);
        EXPECT_FLOAT_EQ(On<RenderQuality>("Menu").Scale(), 0.5f);
        EXPECT_THAT(log.Infos(), ::testing::Contains("[RenderQuality] Invalid choice 3"));
    }

    Start();
    // The drop-down is looked up again because `resolution` belonged to the world that Start
    // destroyed.
    EXPECT_EQ(On<lantern::Dropdown>("RenderScale").Value(), 2);
    EXPECT_FLOAT_EQ(On<RenderQuality>("Menu").Scale(), 0.5f);
    // Below the frame counter: the keyboard reaches it as the last of the drop-downs.
    OpenSettings();
    for (int i = 0; i < 6; ++i) Tap(Key::DownArrow);
    EXPECT_EQ(Focused(), "RenderScale");
}

TEST_F(MenuDemoTest, ThePauseMenusHintShowsOnTheGamesLine) {
    Tap(Key::Return);
    Tap(Key::Return);  // Play
    Tap(Key::Escape);
    ASSERT_TRUE(Shown("Pause"));
    Tap(Key::DownArrow);
    ASSERT_EQ(Focused(), "Menu_Hint");
    Tap(Key::Return);  // a rewarded ad first when one is ready (its panel counts real time)
    // 7 seconds are about 210 frames. They pass with the game paused, so the wait works only
    // because the ad panel counts real time and not game time.
    Frames(static_cast<int>(7.0f / kDt));
    // Esc closes the pause menu. The hint is checked after that, on the game's own canvas, which
    // is hidden while the pause menu is open.
    Tap(Key::Escape);
    EXPECT_TRUE(Shown("Hint Line"));
    EXPECT_EQ(On<lantern::StyledText>("Hint Line").text,
              "There is no way out: this room only shows the menus.");
}

// The same route as with the keyboard: button 0 does what Return does, button 12 what the down
// arrow does, and button 1 what Esc does.
TEST_F(MenuDemoTest, TheGamePadWalksTheMenusToo) {
    Tap(Key::JoystickButton0);   // A: "Got it"
    Tap(Key::JoystickButton12);  // D-pad down
    Tap(Key::JoystickButton0);
    EXPECT_TRUE(Shown("Settings"));
    Tap(Key::JoystickButton1);  // B: back
    EXPECT_TRUE(Shown("Main Menu"));
}

TEST_F(MenuDemoTest, TheMouseClicksThroughTheMenus) {
    // The default screen is 1920 x 1080, the canvas's own size: canvas units are pixels.
    auto click = [&](float x, float y) {
        // Move, press and release each get a frame, so the pointer is already over its target when
        // the button goes down.
        Input().Push(lantern::InputEvent::MousePosition({x, y}));
        world->Step(kDt);
        Input().Push(lantern::InputEvent::KeyDown(Key::Mouse0));
        world->Step(kDt);
        Input().Push(lantern::InputEvent::KeyUp(Key::Mouse0));
        world->Step(kDt);
    };
    click(960, 340);  // "Got it"
    ASSERT_TRUE(Shown("Main Menu"));
    click(960, 360);  // Settings (Continue above it is off without a save)
    ASSERT_TRUE(Shown("Settings"));
    // The slider's centre lies 200 right of the screen's centre at 960 and it is 580 wide, so its
    // left end is at 870 and a quarter along is 1015. The height is 260 above the middle, since y
    // grows upwards.
    click(960 + 200 - 290 + 580 * 0.25f, 540 + 260);  // a quarter along the music slider
    EXPECT_NEAR(On<lantern::Slider>("Music").Value(), 0.25f, 0.02f);
    click(960, 540 - 410);  // Back
    EXPECT_TRUE(Shown("Main Menu"));
    click(960, 580);  // Play
    EXPECT_FALSE(Shown("Main Menu"));
    EXPECT_FALSE(On<ManagerMenu>("Menu").InMainMenu());
}

TEST_F(MenuDemoTest, TheDifficultyChoiceIsKeptAndAnnouncedAgainAtTheNextStart) {
    Tap(Key::Return);
    OpenSettings();
    auto& difficulty = On<lantern::Dropdown>("Difficulty");
    EXPECT_EQ(difficulty.Value(), 2);
    EXPECT_EQ(difficulty.captionText->text, "Medium");
    difficulty.SetValue(3);
    EXPECT_EQ(difficulty.captionText->text, "Hard");
    EXPECT_EQ(Prefs().GetInt("Difficulty"), 3);

    // Start() is spelt out here because the listener has to be added after the scene has loaded
    // but before the first frame, when the stored choice is announced.
    world.reset();
    world = std::make_unique<lantern::World>();
    ASSERT_TRUE(lantern::InstallEngineSystems(*world, app, {GameContentDir(), true}));
    ASSERT_TRUE(world->LoadSceneNow("MenuDemo"));
    std::vector<int> announced;
    On<lantern::Dropdown>("Difficulty").onValueChanged.AddListener([&](const lantern::Arg& arg) {
        if (const int* index = std::get_if<int>(&arg)) announced.push_back(*index);
    });
    Frames(3);
    EXPECT_EQ(On<lantern::Dropdown>("Difficulty").Value(), 3);
    // One entry means the stored 3 is announced exactly once, without the default 2 being
    // announced before it.
    EXPECT_EQ(announced, std::vector<int>{3});
}

TEST_F(MenuDemoTest, ALanguageChosenInTheSettingsSwitchesLabelsAndVoiceAndIsKept) {
    Tap(Key::Return);
    OpenSettings();
    // Music, Effects, Sensitivity, then the language drop-down.
    for (int i = 0; i < 3; ++i) Tap(Key::DownArrow);
    EXPECT_EQ(Focused(), "Language");
    ASSERT_EQ(Localization::CurrentLanguage(), LanguageType::eng);
    Tap(Key::Return);  // opens the list
    EXPECT_TRUE(On<lantern::Dropdown>("Language").IsExpanded());
    // The open list starts on the current language, English at index 1, so one step up is Russian
    // at index 0.
    Tap(Key::UpArrow);
    Tap(Key::Return);  // chooses Russian
    EXPECT_FALSE(On<lantern::Dropdown>("Language").IsExpanded());
    EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::ru);
    EXPECT_EQ(On<LocalizationUtils>("Menu").languageId, 0);  // the voiced lines follow it
    // Any label with the translated text will do, so the check does not depend on which object
    // shows it.
    bool translated = false;
    world->ForEachObject([&](lantern::GameObject& go) {
        if (auto* t = go.GetComponent<lantern::StyledText>(); t && t->text == "Настройки")
            translated = true;
    });
    EXPECT_TRUE(translated);
    EXPECT_EQ(On<lantern::Dropdown>("Difficulty").captionText->text, "Средне");

    Start();
    EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::ru);
    EXPECT_EQ(On<lantern::Dropdown>("Language").Value(), 0);

    // Whichever way the language changes, the drop-down shows it.
    On<LocalizationUtils>("Menu").NextLanguage();
    // From Russian at 0 the next language is English at 1. The change comes from outside the
    // drop-down, which follows it, and so does the difficulty caption.
    EXPECT_EQ(On<lantern::Dropdown>("Language").Value(), 1);
    EXPECT_EQ(On<lantern::Dropdown>("Difficulty").captionText->text, "Medium");
}

TEST_F(MenuDemoTest, KeyBindingsRebindShowConflictsSurviveARestartAndReset) {
    Tap(Key::Return);
    OpenSettings();
    On<lantern::Button>("Menu_KeyBindings").Press();
    Frames(2);
    ASSERT_TRUE(Shown("Key Bindings"));
    auto& page = On<KeyBindingsMenu>("Key Bindings");
    // The row is found by its name, so the test does not depend on the order of the page. -1 means
    // not found and stops the test before it is used as an index.
    int use = -1;
    for (std::size_t i = 0; i < page.Rows().size(); ++i) {
        if (page.Rows()[i].name == "UseTake") use = static_cast<int>(i);
    }
    ASSERT_GE(use, 0);
    page.StartListening(use);
    // One frame passes before the key is pressed, so the page is already waiting when the key
    // arrives.
    Frames(1);
    Tap(Key::C);  // Crouch's key
    EXPECT_FALSE(page.IsListening());
    // Only the first key of the button changes, from E to C; the mouse and game pad keys behind it
    // stay as they were.
    EXPECT_EQ(Prefs().GetString("Input.Button.UseTake"), "C Mouse0 JoystickButton2");
    // A key that is already taken is accepted and shown as a conflict, not refused.
    EXPECT_THAT(page.ConflictsOf(use), ::testing::Contains("Crouch"));

    page.StartListening(use);
    Frames(1);
    Tap(Key::Escape);  // stops waiting, changes nothing, stays on the page
    EXPECT_TRUE(Shown("Key Bindings"));
    EXPECT_EQ(Prefs().GetString("Input.Button.UseTake"), "C Mouse0 JoystickButton2");

    Start();
    EXPECT_TRUE(Input().Map().FindButton("UseTake") != nullptr);
    EXPECT_EQ(lantern::KeyListText(Input().Map().FindButton("UseTake")->keys),
              "C Mouse0 JoystickButton2");
    // Opened by a direct call, as the way there by keyboard is not what is tested after the
    // restart.
    On<ManagerMenu>("Menu").SettingsOpen();
    Frames(1);
    On<lantern::Button>("Menu_KeyBindings").Press();
    Frames(2);
    On<KeyBindingsMenu>("Key Bindings").ResetToDefaults();
    EXPECT_EQ(lantern::KeyListText(Input().Map().FindButton("UseTake")->keys),
              "E Mouse0 JoystickButton2");
    // Resetting removes the stored entry instead of writing the default over it, so the button
    // goes back to having no choice of the player's own.
    EXPECT_FALSE(Prefs().HasKey("Input.Button.UseTake"));
}

}  // namespace
}  // namespace stillhouse::test
