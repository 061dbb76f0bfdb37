/*
 * Runs the menu and pause states of a level: it switches panels, sets the time scale, and loads
 * and stores the volume and sensitivity settings. OnStart restores the settings and picks the
 * first panel, StartGame leaves the main menu, and from then on OnUpdate can open the pause menu.
 * Three flags carry the state: MainMenu until the game starts, PauseMenuBool while the pause menu
 * is open, and PauseGameBool for a pause without the menu. Both kinds of pause work through the
 * world's single time scale. MobileControl decides whether a method deals with the touch canvas or
 * the cursor.
 */
#include "game/ui/manager_menu.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/runtime/app_services.h"
#include "engine/ui/slider.h"
#include "game/interactions/audio_interaction.h"
#include "game/ui/stored_setting.h"

namespace {

constexpr const char* kFirstStartKey = "FirstStart";
// The music and effects names serve twice, as the preference key and as the mixer parameter, so
// renaming one affects both the stored value and the mixer.
constexpr const char* kMusicKey = "Music";
constexpr const char* kEffectsKey = "Effects";
constexpr const char* kSensitivityKey = "Sensitivity";
constexpr const char* kPauseButton = "Esc";

// The widest sensitivity a stored value may hold; the slider's own range is scene data.
constexpr float kMinSensitivity = 0.01f;
constexpr float kMaxSensitivity = 100.0f;

// Shows or hides a designer object; a missing one is a scene error, reported by name.
void Show(const lantern::Ref<lantern::GameObject>& object, bool shown, const char* field,
          const char* operation) {
    if (lantern::GameObject* go = object.Get()) {
        go->SetActive(shown);
    } else {
        lantern::Log::Error("[ManagerMenu.{0}] {1} is not set in the scene", operation, field);
    }
}

// The menu camera and the touch canvas are optional: a level may frame its menu with the game's
// own camera, and a desktop build has no touch canvas.
void ShowIfSet(const lantern::Ref<lantern::GameObject>& object, bool shown) {
    if (lantern::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

void ManagerMenu::Bind(lantern::TypeBuilder<ManagerMenu>& type) {
    using lantern::Access;
    type.Name("ManagerMenu");
    type.Field("PanelMainMenu", &ManagerMenu::PanelMainMenu, Access::Private);
    type.Field("PanelSetting", &ManagerMenu::PanelSetting, Access::Private);
    type.Field("PanelPrivacy", &ManagerMenu::PanelPrivacy, Access::Private);
    type.Field("PanelPause", &ManagerMenu::PanelPause, Access::Private);
    type.Field("CameraMenu", &ManagerMenu::CameraMenu, Access::Private);
    type.Field("CanvasMobile", &ManagerMenu::CanvasMobile, Access::Private);
    type.Field("CanvasGame", &ManagerMenu::CanvasGame, Access::Private);
    type.Field("TimelineEnableBool", &ManagerMenu::TimelineEnableBool, Access::Private);
    type.Field("MusicSlider", &ManagerMenu::MusicSlider, Access::Private);
    type.Field("EffectsSlider", &ManagerMenu::EffectsSlider, Access::Private);
    type.Field("Mixer", &ManagerMenu::Mixer, Access::Private);
    type.Field("PauseEvent", &ManagerMenu::PauseEvent, Access::Private);
    type.Field("ResumeEvent", &ManagerMenu::ResumeEvent, Access::Private);
    type.Field("SensitivitySlider", &ManagerMenu::SensitivitySlider, Access::Private);
    type.Field("Sensitivity", &ManagerMenu::Sensitivity, Access::Private);
    type.Field("MainMenu", &ManagerMenu::MainMenu, Access::Private);
    type.Field("PauseGameBool", &ManagerMenu::PauseGameBool, Access::Private);
    type.Field("PauseMenuBool", &ManagerMenu::PauseMenuBool, Access::Private);
    type.Field("MobileControl", &ManagerMenu::MobileControl, Access::Private);
    type.Field("FisrtStartGame", &ManagerMenu::FisrtStartGame, Access::Private);
    type.Field("StartEvent", &ManagerMenu::StartEvent);
    type.Operation("ChangeMusicVolume", &ManagerMenu::ChangeMusicVolume);
    type.Operation("ChangeEffectsVolume", &ManagerMenu::ChangeEffectsVolume);
    type.Operation("StartGame", &ManagerMenu::StartGame);
    type.Operation("PauseMenu", &ManagerMenu::PauseMenu);
    type.Operation("ResumeMenu", &ManagerMenu::ResumeMenu);
    type.Operation("PauseGame", &ManagerMenu::PauseGame);
    type.Operation("ResumeGame", &ManagerMenu::ResumeGame);
    type.Operation("ExitMenu", &ManagerMenu::ExitMenu);
    type.Operation("SettingsOpen", &ManagerMenu::SettingsOpen);
    type.Operation("SettingsClose", &ManagerMenu::SettingsClose);
    type.Operation("EnableCursor", &ManagerMenu::EnableCursor);
    type.Operation("DisableCursor", &ManagerMenu::DisableCursor);
    type.Operation("ExitGame", &ManagerMenu::ExitGame);
    type.Operation("EnableMobileCanvas", &ManagerMenu::EnableMobileCanvas);
}

// Converts a linear volume to decibels: 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB.
float ManagerMenu::VolumeToDecibels(float volume) { return 20.0f * std::log10(volume); }

// Null when the world has no application services; the callers check for it and then work without
// stored values.
lantern::Preferences* ManagerMenu::Prefs() const {
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
    return services ? &services->Prefs() : nullptr;
}

// Takes the linear volume and converts it here, so sliders and preferences deal only with values
// from 0 to 1. Without a mixer it does nothing.
void ManagerMenu::SetMixer(const char* parameter, float volume) {
    if (lantern::AudioMixer* mixer = Mixer.get()) mixer->Set(parameter, VolumeToDecibels(volume));
}

void ManagerMenu::OnStart() {
    lantern::Preferences* prefs = Prefs();
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());

    // The field's own value is the default, so it stands when nothing has been stored yet.
    if (prefs) FisrtStartGame = prefs->GetInt(kFirstStartKey, FisrtStartGame);
    // Touch builds (and --touch) play with the touch canvas; a desktop plays with the cursor.
    MobileControl = services && services->App().TouchControls();
    // The touch canvas stays hidden behind the menu; StartGame shows it on a touch build.
    ShowIfSet(CanvasMobile, false);

    // The privacy panel comes first at the very first start, on every platform.
    if (FisrtStartGame == 0) {
        // The mark is stored as soon as the panel is shown, so the next start goes straight to the
        // main menu whether or not the player answered it.
        FisrtStartGame = 1;
        Show(PanelMainMenu, false, "PanelMainMenu", "Start");
        Show(PanelPrivacy, true, "PanelPrivacy", "Start");
        if (prefs) prefs->SetInt(kFirstStartKey, 1);
    }

    // Each stored value is checked once: a bad one gives the default with one information line.
    const std::optional<float> music = ReadStoredFloat(prefs, "ManagerMenu", kMusicKey, 0, 1);
    SetMixer(kMusicKey, music.value_or(1.0f));
    if (lantern::Slider* slider = MusicSlider.Get()) slider->SetValue(music.value_or(0.7f));

    const float effects = ReadStoredFloat(prefs, "ManagerMenu", kEffectsKey, 0, 1).value_or(1.0f);
    if (lantern::Slider* slider = EffectsSlider.Get()) slider->SetValue(effects);
    SetMixer(kEffectsKey, effects);

    // The range keeps out a stored value such as 0, which is below 0.01; the sensitivity is then
    // 2.
    Sensitivity =
        ReadStoredFloat(prefs, "ManagerMenu", kSensitivityKey, kMinSensitivity, kMaxSensitivity)
            .value_or(2.0f);
    if (lantern::Slider* slider = SensitivitySlider.Get()) slider->SetValue(Sensitivity);
}

void ManagerMenu::OnUpdate() {
    const lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld());
    // HasButton is asked first, so an input map without this button simply has no pause key.
    if (!input || !input->HasButton(kPauseButton) || !input->GetButtonDown(kPauseButton)) return;
    // The key only opens the menu. It is ignored during either kind of pause and before StartGame,
    // so a second press does not close the menu; that takes a call to ResumeMenu.
    if (PauseGameBool || PauseMenuBool || MainMenu) return;
    // While the timeline object is active in the scene the level cannot be paused with the key. An
    // unset reference does not block it.
    if (const lantern::GameObject* timeline = TimelineEnableBool.Get();
        timeline && timeline->ActiveInHierarchy()) {
        return;
    }
    PauseMenu();
}

// Stores the linear value and not the decibels, since OnStart reads it back as a number from 0 to
// 1 for both the slider and the mixer.
void ManagerMenu::ChangeMusicVolume(float value) {
    if (lantern::Preferences* prefs = Prefs()) prefs->SetFloat(kMusicKey, value);
    SetMixer(kMusicKey, value);
}

void ManagerMenu::ChangeEffectsVolume(float value) {
    if (lantern::Preferences* prefs = Prefs()) prefs->SetFloat(kEffectsKey, value);
    SetMixer(kEffectsKey, value);
}

void ManagerMenu::StartGame() {
    // Cleared first because this flag holds back the pause key and tells the settings which panel
    // to return to.
    MainMenu = false;
    Show(CanvasGame, true, "CanvasGame", "StartGame");
    Show(PanelMainMenu, false, "PanelMainMenu", "StartGame");
    ShowIfSet(CameraMenu, false);
    if (MobileControl) ShowIfSet(CanvasMobile, true);
    lantern::Log::Info("[ManagerMenu.StartGame] The game starts");
    // Invoked last, so listeners find the panels and canvases already switched to play.
    StartEvent.Invoke();
}

// Opens the pause menu and stops game time. At time scale 0 the scaled frame time is 0, so a
// running GameTimer adds nothing. Unlike PauseGame it leaves the cursor as it is, and it also
// raises PauseEvent and pauses the interaction sounds.
void ManagerMenu::PauseMenu() {
    ShowIfSet(CanvasMobile, false);
    Show(CanvasGame, false, "CanvasGame", "PauseMenu");
    Show(PanelPause, true, "PanelPause", "PauseMenu");
    lantern::Time& time = GetWorld().GetTime();
    time.SetTimeScale(0);
    PauseMenuBool = true;
    // The flag and the time scale are set by now, so listeners see the game as paused.
    PauseEvent.Invoke();
    PauseInteractionSounds(true);
    lantern::Log::Info("[ManagerMenu.PauseMenu] Paused at {0:.3f} s of game time", time.GameTime());
}

void ManagerMenu::ResumeMenu() {
    Show(CanvasGame, true, "CanvasGame", "ResumeMenu");
    Show(PanelPause, false, "PanelPause", "ResumeMenu");
    lantern::Time& time = GetWorld().GetTime();
    // Sets normal speed, not the speed from before the pause, so a level that runs at another time
    // scale has to set it again.
    time.SetTimeScale(1);
    PauseMenuBool = false;
    if (MobileControl) ShowIfSet(CanvasMobile, true);
    ResumeEvent.Invoke();
    PauseInteractionSounds(false);
    lantern::Log::Info("[ManagerMenu.ResumeMenu] Resumed at {0:.3f} s of game time",
                       time.GameTime());
}

// Pauses without the menu: the panels and the game canvas stay as they are, no event is raised and
// the interaction sounds are not told. PauseGameBool keeps the pause key from opening the menu on
// top. It pairs with ResumeGame, since ResumeMenu does not clear this flag.
void ManagerMenu::PauseGame() {
    PauseGameBool = true;
    GetWorld().GetTime().SetTimeScale(0);
    if (MobileControl) {
        ShowIfSet(CanvasMobile, false);
    } else if (lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld())) {
        // Hiding the cursor and locking it are separate settings, so both are undone here and both
        // are set again in ResumeGame.
        input->SetCursorVisible(true);
        input->SetCursorLock(lantern::CursorLockMode::None);
    }
}

void ManagerMenu::ResumeGame() {
    PauseGameBool = false;
    GetWorld().GetTime().SetTimeScale(1);
    if (MobileControl) {
        ShowIfSet(CanvasMobile, true);
    } else if (lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld())) {
        input->SetCursorVisible(false);
        input->SetCursorLock(lantern::CursorLockMode::Locked);
    }
}

void ManagerMenu::ExitMenu() {
    // The exit can come from a pause, which left the scale at 0, so time is set running again
    // before the scene is loaded.
    GetWorld().GetTime().SetTimeScale(1);
    GetWorld().LoadScene(kLevelScene);
}

void ManagerMenu::SettingsOpen() {
    Show(PanelSetting, true, "PanelSetting", "SettingsOpen");
    // The settings open from the main menu or from the pause menu, and MainMenu tells which panel
    // to hide. SettingsClose makes the same test, so the flag must not change in between or the
    // other panel would come back.
    if (MainMenu) {
        Show(PanelMainMenu, false, "PanelMainMenu", "SettingsOpen");
    } else {
        Show(PanelPause, false, "PanelPause", "SettingsOpen");
    }
}

void ManagerMenu::SettingsClose() {
    Show(PanelSetting, false, "PanelSetting", "SettingsClose");
    if (MainMenu) {
        Show(PanelMainMenu, true, "PanelMainMenu", "SettingsClose");
    } else {
        Show(PanelPause, true, "PanelPause", "SettingsClose");
    }
}

void ManagerMenu::EnableCursor() {
    // Touch builds play without a cursor, so the call has no effect there and can be wired for
    // every platform.
    if (MobileControl) return;
    if (lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld())) {
        input->SetCursorVisible(true);
        input->SetCursorLock(lantern::CursorLockMode::None);
    }
}

void ManagerMenu::DisableCursor() {
    if (MobileControl) return;
    if (lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld())) {
        input->SetCursorVisible(false);
        input->SetCursorLock(lantern::CursorLockMode::Locked);
    }
}

void ManagerMenu::ExitGame() {
    lantern::Log::Info("[ManagerMenu.ExitGame] Quitting");
    if (lantern::AppServices* services = lantern::AppServices::Of(GetWorld())) {
        services->App().Quit();
    }
}

void ManagerMenu::EnableMobileCanvas() {
    // The test lets the same event call this on a desktop build, where the canvas stays hidden.
    if (MobileControl) ShowIfSet(CanvasMobile, true);
}

// Searches the world anew at each call, so sounds added since the last pause are told as well.
// Only PauseMenu and ResumeMenu use it here.
void ManagerMenu::PauseInteractionSounds(bool paused) {
    using Ferrowin::Interactions::Audio::AudioInteraction;
    for (AudioInteraction* sound : GetWorld().FindObjectsOfType<AudioInteraction>()) {
        sound->OnAudioPaused(paused);
    }
}
