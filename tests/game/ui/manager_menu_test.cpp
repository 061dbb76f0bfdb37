// The menus and the game's flow: first start, stored volumes, the pause button, settings over
// either menu, going back to the main menu, and stored values that cannot be trusted.

#include "game/ui/manager_menu.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/styled_text.h"
#include "game/saving/i_save_system.h"
#include "game/saving/register_saving.h"
#include "game/services/register_services.h"
#include "game/services/service_locator.h"
#include "game/ui/continue_game.h"
#include "game/ui/end_game_panels.h"
#include "game/ui/game_timer.h"
#include "menu_fixture.h"

namespace stillhouse::test {
namespace {

using lantern::Key;
using ::testing::HasSubstr;

// Objects refer to each other by id, while the tests find them by name. Only the music and effects
// sliders are wired to the menu here. The sensitivity slider has its own range of 0.1 to 10, so
// the values 2, 3 and 5 used below fit. The Log object turns the pause and resume events into log
// lines a test can look for. The text is a bare array, which the ExitMenu test wraps in an object
// to make a level file.
constexpr const char* kScene = R"([
  {"id": "log", "name": "Log", "components": [{"type": "Lantern.DebugLog"}]},
  {"id": "menuCamera", "name": "Menu Camera"},
  {"id": "timeline", "name": "Timeline", "active": false},
  {"id": "gameCanvas", "name": "Game Canvas", "active": false, "components": [
     {"type": "Lantern.RectTransform"}, {"type": "Lantern.Canvas"}]},
  {"id": "mobileCanvas", "name": "Mobile Canvas", "components": [
     {"type": "Lantern.RectTransform"}, {"type": "Lantern.Canvas"}]},
  {"id": "drawer", "name": "Drawer", "components": [
     {"type": "Lantern.AudioSource", "clip": "audio/creak", "loop": true, "playOnCreate": true},
     {"type": "Ferrowin.Interactions.Audio.AudioInteraction"}]},
  {"id": "clock", "name": "Clock", "components": [{"type": "GameTimer", "isRunning": true}]},
  {"id": "canvas", "name": "Menu Canvas", "components": [
     {"type": "Lantern.RectTransform"}, {"type": "Lantern.Canvas"}],
   "children": [
     {"id": "main", "name": "Main Menu", "components": [{"type": "Lantern.RectTransform"}]},
     {"id": "privacy", "name": "Privacy", "active": false, "components": [{"type": "Lantern.RectTransform"}]},
     {"id": "pause", "name": "Pause", "active": false, "components": [{"type": "Lantern.RectTransform"}]},
     {"id": "settings", "name": "Settings", "active": false, "components": [{"type": "Lantern.RectTransform"}],
      "children": [
       {"id": "music", "name": "Music", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Image"},
          {"type": "Lantern.Slider", "onValueChanged": [{"target": "menu", "component": "ManagerMenu", "call": "ChangeMusicVolume"}]}]},
       {"id": "effects", "name": "Effects", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Image"},
          {"type": "Lantern.Slider", "onValueChanged": [{"target": "menu", "component": "ManagerMenu", "call": "ChangeEffectsVolume"}]}]},
       {"id": "sensitivity", "name": "Sensitivity", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Image"},
          {"type": "Lantern.Slider", "minValue": 0.1, "maxValue": 10}]}
     ]}
   ]},
  {"id": "menu", "name": "Menu", "components": [{"type": "ManagerMenu",
     "PanelMainMenu": "main", "PanelSetting": "settings", "PanelPrivacy": "privacy", "PanelPause": "pause",
     "CameraMenu": "menuCamera", "CanvasMobile": "mobileCanvas", "CanvasGame": "gameCanvas",
     "TimelineEnableBool": "timeline", "MusicSlider": "music", "EffectsSlider": "effects",
     "Mixer": "audio_mixer", "SensitivitySlider": "sensitivity",
     "PauseEvent": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "pause event"}],
     "ResumeEvent": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "resume event"}]}]}
])";

class ManagerMenuTest : public MenuFixture {
protected:
    // The clip is written before a scene loads, because the drawer's audio source starts it as
    // soon as it is created.
    ManagerMenuTest() { WriteClip("audio/creak", 5); }

    /// Loads the scene as a later run would (the privacy panel already shown).
    void LoadLaterRun() {
        // No frame runs on this first load, so the privacy panel's own logic has not acted yet.
        // The flag is stored by hand and the restart then reads it, as on a second run of the
        // game.
        ASSERT_TRUE(Load(kScene));
        Prefs().SetInt("FirstStart", 1);
        ASSERT_TRUE(Restart());
        world->Step(kDt);
    }
    ManagerMenu& Menu() { return Get<ManagerMenu>("Menu"); }
    lantern::Slider& SliderOf(const char* name) { return Get<lantern::Slider>(name); }
    float TimeScale() { return world->GetTime().TimeScale(); }
};

TEST_F(ManagerMenuTest, FirstStartShowsThePrivacyPanelAndLaterStartsTheMainMenu) {
    ASSERT_TRUE(Load(kScene));
    world->Step(kDt);
    EXPECT_TRUE(Active("Privacy"));
    EXPECT_FALSE(Active("Main Menu"));
    // The scene has this canvas active, so finding it off means the menu switched it off for a
    // desktop run.
    EXPECT_FALSE(Active("Mobile Canvas"));
    // Showing the panel stores the flag. The restart below keeps the stored values, and that alone
    // makes the second start differ from the first.
    EXPECT_EQ(Prefs().GetInt("FirstStart"), 1);

    ASSERT_TRUE(Restart());
    world->Step(kDt);
    EXPECT_FALSE(Active("Privacy"));
    EXPECT_TRUE(Active("Main Menu"));
}

TEST_F(ManagerMenuTest, StoredVolumesReachTheMixerInDecibelsAndTheSliders) {
    // A first run: no stored volumes. The wired music slider moves from 0 to 0.7 and stores it,
    // so the mixer ends at 20·log10(0.7) although 0 dB was set first.
    ASSERT_TRUE(Load(kScene));
    world->Step(kDt);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("Music"), 0.7f);
    EXPECT_NEAR(Mixer("Music"), -3.098f, 1e-3f);
    // Without stored values the effects default is 1, which is 0 dB, and the sensitivity default
    // is 2.
    EXPECT_FLOAT_EQ(SliderOf("Effects").Value(), 1.0f);
    EXPECT_NEAR(Mixer("Effects"), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(SliderOf("Sensitivity").Value(), 2.0f);

    // These go straight into the store, past the sliders, so the new values can reach the sliders
    // and the mixer only by being read at the next start.
    Prefs().SetFloat("Effects", 0.5f);
    Prefs().SetFloat("Sensitivity", 5.0f);
    ASSERT_TRUE(Restart());
    world->Step(kDt);
    EXPECT_FLOAT_EQ(SliderOf("Effects").Value(), 0.5f);
    EXPECT_NEAR(Mixer("Effects"), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(Menu().StoredSensitivity(), 5.0f);
    EXPECT_FLOAT_EQ(SliderOf("Sensitivity").Value(), 5.0f);

    // Moving a slider stores the value and applies it at once; 0 is the mixer's floor.
    InFrame([&] { SliderOf("Music").SetValue(0.0f); });
    EXPECT_FLOAT_EQ(Prefs().GetFloat("Music"), 0.0f);
    // The logarithm of 0 is minus infinity, so silence cannot come from the formula and has a
    // fixed value of -80 dB instead.
    EXPECT_FLOAT_EQ(Mixer("Music"), -80.0f);
    InFrame([&] { SliderOf("Effects").SetValue(0.1f); });
    EXPECT_NEAR(Mixer("Effects"), -20.0f, 1e-4f);
    ASSERT_TRUE(Restart());
    world->Step(kDt);
    EXPECT_FLOAT_EQ(SliderOf("Effects").Value(), 0.1f);
}

// Goes through the states in which Esc must do nothing: the main menu, a cut-scene, a pause
// without the menu, and the pause menu already open. Only plain play lets it through.
TEST_F(ManagerMenuTest, EscPausesOnlyWhilePlaying) {
    LoadLaterRun();
    lantern::test::LogCapture log;
    Tap(Key::Escape);  // main menu showing
    EXPECT_FALSE(Menu().PauseMenuOpen());

    InFrame([&] { Menu().StartGame(); });
    EXPECT_FALSE(Active("Main Menu"));
    EXPECT_FALSE(Active("Menu Camera"));
    EXPECT_TRUE(Active("Game Canvas"));
    EXPECT_FALSE(Active("Mobile Canvas"));  // a desktop run

    Object("Timeline")->SetActive(true);  // a cut-scene plays
    Tap(Key::Escape);
    EXPECT_FALSE(Menu().PauseMenuOpen());
    // Switched off again so that the next refusal can come only from the paused game and not from
    // the cut-scene.
    Object("Timeline")->SetActive(false);

    // PauseGame stops time without opening the pause menu. The two states are separate: the time
    // scale is 0 here while PauseMenuOpen stays false.
    InFrame([&] { Menu().PauseGame(); });
    Tap(Key::Escape);
    EXPECT_FALSE(Menu().PauseMenuOpen());
    EXPECT_EQ(TimeScale(), 0.0f);
    InFrame([&] { Menu().ResumeGame(); });
    EXPECT_EQ(TimeScale(), 1.0f);
    // Resuming also locks the cursor again, as play needs it; a paused game leaves it free for the
    // menus.
    EXPECT_EQ(Input().CursorLock(), lantern::CursorLockMode::Locked);

    // Cleared so that the event lines checked below come from this press and the resume after it,
    // not from PauseGame and ResumeGame above.
    log.Clear();
    Tap(Key::Escape);
    EXPECT_TRUE(Menu().PauseMenuOpen());
    EXPECT_TRUE(Active("Pause"));
    EXPECT_FALSE(Active("Game Canvas"));
    EXPECT_EQ(TimeScale(), 0.0f);
    Tap(Key::Escape);  // the same button does not close it
    EXPECT_TRUE(Menu().PauseMenuOpen());
    EXPECT_THAT(log.Infos(), ::testing::Contains("Log: pause event"));

    // ResumeMenu is the counterpart of the Esc press: it hides the panel, brings the game canvas
    // back, sets time running and raises ResumeEvent.
    InFrame([&] { Menu().ResumeMenu(); });
    EXPECT_FALSE(Active("Pause"));
    EXPECT_TRUE(Active("Game Canvas"));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_THAT(log.Infos(), ::testing::Contains("Log: resume event"));
}

TEST_F(ManagerMenuTest, PausingStopsGameTimeAndTheInteractionSounds) {
    LoadLaterRun();
    auto& creak = Get<lantern::AudioSource>("Drawer");
    // The sound has to be running before the pause, or finding it paused later would prove
    // nothing. It started by itself on creation and loops, so it does not run out during the test.
    ASSERT_TRUE(creak.IsPlaying());
    InFrame([&] { Menu().StartGame(); });
    Tap(Key::Escape);
    // Both times are read after the Esc press, once the pause is in force, so the frames of the
    // press itself do not count.
    const double pausedAt = world->GetTime().GameTime();
    const float clockAt = Get<GameTimer>("Clock").ElapsedSeconds();
    Run(2.0, kDt);
    // Exact equality is right here: with a time scale of 0 each frame adds nothing, so there is no
    // rounding to allow for.
    EXPECT_EQ(world->GetTime().GameTime(), pausedAt);
    EXPECT_EQ(Get<GameTimer>("Clock").ElapsedSeconds(), clockAt);
    // The source is paused and not stopped, which lets it go on after the resume without being
    // started again.
    EXPECT_TRUE(creak.IsPaused());
    InFrame([&] { Menu().ResumeMenu(); });
    EXPECT_FALSE(creak.IsPaused());
    EXPECT_TRUE(creak.IsPlaying());
    Run(1.0, kDt);
    // One second of frames has passed since the resume; the 0.1 s of slack covers frame rounding.
    EXPECT_GT(Get<GameTimer>("Clock").ElapsedSeconds(), clockAt + 0.9f);
}

// Opening the settings hides the menu beneath and closing them brings that same menu back, so the
// way back depends on where they were opened: from the main menu first, then from the pause menu.
TEST_F(ManagerMenuTest, SettingsReplaceTheMenuTheyWereOpenedFrom) {
    LoadLaterRun();
    InFrame([&] { Menu().SettingsOpen(); });
    EXPECT_TRUE(Active("Settings"));
    EXPECT_FALSE(Active("Main Menu"));
    InFrame([&] { Menu().SettingsClose(); });
    EXPECT_TRUE(Active("Main Menu"));

    InFrame([&] { Menu().StartGame(); });
    Tap(Key::Escape);
    InFrame([&] { Menu().SettingsOpen(); });
    EXPECT_FALSE(Active("Pause"));
    InFrame([&] { Menu().SettingsClose(); });
    EXPECT_FALSE(Active("Settings"));
    EXPECT_TRUE(Active("Pause"));
    // Checked as well because going back to the main menu while a game is paused would leave two
    // menus on screen or the wrong one.
    EXPECT_FALSE(Active("Main Menu"));
}

TEST_F(ManagerMenuTest, ExitMenuResumesTimeAndReloadsTheLevelAtItsMainMenu) {
    // ExitMenu reloads the current level, so this test needs a project with a real scene file. The
    // shared scene text is an array and becomes the "objects" of that file.
    WriteFile("project.json", R"({"scenes": ["Level_A"], "layers": {"0": "Default"}, "tags": []})");
    WriteFile("scenes/Level_A.json", std::string("{\"objects\": ") + kScene + "}");
    // The fixture's world is replaced only after the files are written, so the engine systems are
    // installed on content that already holds the project.
    world = std::make_unique<lantern::World>();
    ASSERT_TRUE(lantern::InstallEngineSystems(*world, app, {content.Path(), true}));
    // Marks a later run, since a first start would show the privacy panel instead of the main
    // menu.
    Prefs().SetInt("FirstStart", 1);
    ASSERT_TRUE(world->LoadSceneNow("Level_A"));
    world->Step(kDt);
    InFrame([&] { Menu().StartGame(); });
    Tap(Key::Escape);
    // A precondition: time must really stand still here for the check after ExitMenu to mean that
    // it was set running again.
    ASSERT_EQ(TimeScale(), 0.0f);
    InFrame([&] { Menu().ExitMenu(); });
    EXPECT_EQ(TimeScale(), 1.0f);
    world->Step(kDt);
    // Menu() looks the component up on each call. The reload has replaced the object, so a
    // reference taken before it would be dangling by now.
    EXPECT_TRUE(Menu().InMainMenu());
    EXPECT_TRUE(Active("Main Menu"));
    EXPECT_FALSE(Active("Pause"));
}

TEST_F(ManagerMenuTest, StoredValuesThatCannotBeTrustedGiveTheDefaultWithOneLine) {
    struct Case {
        const char* name;
        std::function<void(lantern::Preferences&)> store;
        const char* line;
    };
    // NaN and infinity part ways: NaN counts as no number at all, while infinity is a number and
    // fails the range check, just as 3 and -0.5 do.
    const Case cases[] = {
        {"missing", [](lantern::Preferences&) {}, "\"Effects\" is not stored"},
        {"above 1", [](lantern::Preferences& p) { p.SetFloat("Effects", 3.0f); }, "outside 0 to 1"},
        {"negative", [](lantern::Preferences& p) { p.SetFloat("Effects", -0.5f); },
         "outside 0 to 1"},
        {"NaN", [](lantern::Preferences& p) { p.SetFloat("Effects", std::nanf("")); },
         "does not hold a number"},
        {"infinite", [](lantern::Preferences& p) { p.SetFloat("Effects", INFINITY); },
         "outside 0 to 1"},
        {"a word", [](lantern::Preferences& p) { p.SetString("Effects", "loud"); },
         "does not hold a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(kScene));
        // The store outlives a load, so the values of the case before are dropped first. In the
        // "missing" case nothing else would make "Effects" absent.
        Prefs().DeleteAll();
        Prefs().SetInt("FirstStart", 1);
        // Good values for the other settings leave "Effects" as the one that falls back, and show
        // later that a bad value does not spoil its neighbours.
        Prefs().SetFloat("Music", 0.5f);
        Prefs().SetFloat("Sensitivity", 3.0f);
        c.store(Prefs());
        ASSERT_TRUE(Restart());
        // Capturing starts after the restart and still catches the line, because the stored values
        // are read in the first frame and not during the load.
        lantern::test::LogCapture log;
        world->Step(kDt);
        std::vector<std::string> lines;
        // Other info lines may appear in the same frame, so only those quoting this key count
        // towards the single line expected.
        for (const std::string& line : log.Infos()) {
            if (line.find("\"Effects\"") != std::string::npos) lines.push_back(line);
        }
        // An ASSERT, since the next checks read lines[0] and must not run on an empty list.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], HasSubstr(c.line));
        EXPECT_THAT(lines[0], HasSubstr("using the default"));
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_FLOAT_EQ(SliderOf("Effects").Value(), 1.0f);
        EXPECT_NEAR(Mixer("Effects"), 0.0f, 1e-5f);
        // The trusted values are untouched.
        EXPECT_FLOAT_EQ(SliderOf("Music").Value(), 0.5f);
        EXPECT_FLOAT_EQ(Menu().StoredSensitivity(), 3.0f);
    }
}

TEST_F(ManagerMenuTest, ACorruptPreferencesFileIsKeptAsideAndTheMenusStartOnDefaults) {
    {
        // The inner block closes the stream before the scene loads; until then the text might
        // still sit in the buffer and not in the file.
        std::ofstream out(data / "prefs.json", std::ios::binary);
        // The text breaks off after a key, so the file as a whole cannot be parsed. The 0.4 for
        // Music is readable but lost with the rest, which is why the slider is expected at the
        // default 0.7.
        out << R"({"floats": {"Music": 0.4, "Effects": )";
    }
    lantern::test::LogCapture log;
    ASSERT_TRUE(Load(kScene));
    world->Step(kDt);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("prefs.json.bad"));
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.json.bad"));
    EXPECT_TRUE(Active("Privacy"));  // a fresh store: the first start again
    EXPECT_FLOAT_EQ(SliderOf("Effects").Value(), 1.0f);
    EXPECT_FLOAT_EQ(SliderOf("Music").Value(), 0.7f);
    ASSERT_TRUE(Restart());
    world->Step(kDt);
    EXPECT_TRUE(Active("Main Menu"));  // the fresh file holds this run's values
    EXPECT_FLOAT_EQ(SliderOf("Music").Value(), 0.7f);
}

// The menu here sets just the references this flow needs and leaves out sliders, mixer and camera.
// The clock does not run on its own; StartEvent starts it and also writes "play begins", so
// entering play can be seen in the log. ContinueGame and EndGamePanels sit on the same object as
// the ManagerMenu they point to.
constexpr const char* kFlowScene = R"([
  {"id": "services", "name": "Services", "components": [
     {"type": "Halvory.ServiceLocator.ServicesBootstrapper", "m_Config": "data/BootstrapperConfig"}]},
  {"id": "log", "name": "Log", "components": [{"type": "Lantern.DebugLog"}]},
  {"id": "canvas", "name": "Menu Canvas", "components": [
     {"type": "Lantern.RectTransform"}, {"type": "Lantern.Canvas"}],
   "children": [
     {"id": "main", "name": "Main Menu", "components": [{"type": "Lantern.RectTransform"}], "children": [
       {"id": "continue", "name": "Continue", "components": [{"type": "Lantern.RectTransform"},
          {"type": "Lantern.Image"}, {"type": "Lantern.Button"}]}]},
     {"id": "win", "name": "Win", "active": false, "components": [{"type": "Lantern.RectTransform"}]},
     {"id": "lost", "name": "Lost", "active": false, "components": [{"type": "Lantern.RectTransform"}]},
     {"id": "time", "name": "Time", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.StyledText"}]}
   ]},
  {"id": "clock", "name": "Clock", "components": [{"type": "GameTimer"}]},
  {"id": "menu", "name": "Menu", "components": [
     {"type": "ManagerMenu", "PanelMainMenu": "main", "CanvasGame": "canvas", "PanelPause": "win",
      "StartEvent": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "play begins"},
                     {"target": "clock", "component": "GameTimer", "call": "StartTimer"}]},
     {"type": "ContinueGame", "continueButton": "continue", "menu": "menu"},
     {"type": "EndGamePanels", "winPanel": "win", "gameOverPanel": "lost", "playTimeText": "time",
      "clock": "clock", "menu": "menu"}]}
])";

class GameFlowTest : public MenuFixture {
protected:
    // The wish to continue is static and outlives a world, so it is cleared before each test and
    // again in the destructor. The game's own bootstrapper config is copied into the test content,
    // so the services here are the ones the game registers.
    GameFlowTest() {
        Ferrowin::RegisterGameServices();
        Ferrowin::RegisterGameSaving();
        ContinueGame::ResetPending();
        std::ifstream config(GameContentDir() / "data/BootstrapperConfig.json");
        std::stringstream text;
        text << config.rdbuf();
        WriteFile("data/BootstrapperConfig.json", text.str());
    }
    ~GameFlowTest() override { ContinueGame::ResetPending(); }
    ManagerMenu& Menu() { return Get<ManagerMenu>("Menu"); }
    lantern::Button& ContinueButton() { return Get<lantern::Button>("Continue"); }
};

TEST_F(GameFlowTest, ContinueLoadsTheSaveAndGoesStraightIntoPlay) {
    ASSERT_TRUE(Load(kFlowScene));
    // Set after the load but before the first frame, which is early enough because the menu reads
    // it in that frame.
    Prefs().SetInt("FirstStart", 1);
    world->Step(kDt);
    EXPECT_FALSE(ContinueButton().interactable);  // no save yet
    lantern::test::LogCapture log;
    // Called directly, past the disabled button, to show that Continue itself checks for a save
    // and only logs when there is none.
    InFrame([&] { Get<ContinueGame>("Menu").Continue(); });
    EXPECT_THAT(log.Infos(),
                ::testing::Contains("[ContinueGame.Continue] There is no save to continue"));

    InFrame([&] {
        Halvory::ServiceLocator::ServiceLocator::Get<Ferrowin::SavingSystem::ISaveSystem>()->Save();
    });
    // The button's state is settled at start-up, so the save made above shows on it after a
    // restart.
    ASSERT_TRUE(Restart());
    world->Step(kDt);
    EXPECT_TRUE(ContinueButton().interactable);
    EXPECT_TRUE(Menu().InMainMenu());

    log.Clear();
    InFrame([&] { Get<ContinueGame>("Menu").Continue(); });  // the level reloads at the frame's end
    world->Step(kDt);
    // The reload builds a new menu, yet one frame later it is already in play: the static wish was
    // carried across the reload and used up.
    EXPECT_FALSE(Menu().InMainMenu());
    EXPECT_FALSE(Active("Main Menu"));
    EXPECT_THAT(log.Infos(), ::testing::Contains("Log: play begins"));
    EXPECT_EQ(Input().CursorLock(), lantern::CursorLockMode::Locked);

    ASSERT_TRUE(Restart());  // the wish to continue is spent: the next start is the main menu
    world->Step(kDt);
    EXPECT_TRUE(Menu().InMainMenu());
}

TEST_F(GameFlowTest, WinAndGameOverStopTheClockPauseAndShowTheirPanel) {
    ASSERT_TRUE(Load(kFlowScene));
    Prefs().SetInt("FirstStart", 1);
    world->Step(kDt);
    InFrame([&] { Menu().StartGame(); });
    // 65 seconds in steps of 0.25 s are 260 frames. A quarter is exact in binary, so no rounding
    // builds up and the clock reads 00:01:05 and not a second less.
    Run(65.0, 0.25f);
    InFrame([&] { Get<EndGamePanels>("Menu").ShowWin(); });
    EXPECT_TRUE(Active("Win"));
    EXPECT_EQ(Get<lantern::StyledText>("Time").text, "00:01:05");
    // The end panels use the pause without the menu: the game is paused and the cursor visible,
    // but PauseMenuOpen stays false, so Esc has nothing to open.
    EXPECT_TRUE(Menu().GamePaused());
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(Input().CursorVisible());
    Tap(Key::Escape);  // paused without the menu: Esc does nothing
    EXPECT_FALSE(Menu().PauseMenuOpen());

    InFrame([&] { Menu().ResumeGame(); });
    InFrame([&] { Get<EndGamePanels>("Menu").ShowGameOver(); });
    EXPECT_TRUE(Active("Lost"));
    EXPECT_FALSE(Get<GameTimer>("Clock").IsRunning());
}

}  // namespace
}  // namespace stillhouse::test
