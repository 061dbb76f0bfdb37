#pragma once
// The menus of the level scene and the game's flow between them: the main menu at scene open
// (the privacy panel instead at the very first start), the settings panel over the main or
// pause menu, the pause menu on the "Esc" button, the pause without a menu for other
// full-screen panels, the volumes applied to the mixer, reloading the level and quitting.
//
// Pausing sets the time scale to 0 (everything on game time stops) and pauses the sounds of
// the interactables. Every public operation is meant for scene wiring (buttons, sliders,
// inspector events). Preferences: "FirstStart" (int, 1 once the privacy panel was shown),
// "Music" and "Effects" (floats, volumes 0..1), "Sensitivity" (float, read only here).

#include <memory>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioMixer;
class GameObject;
class Preferences;
class Slider;
}  // namespace lantern

class ManagerMenu : public lantern::Component {
    LANTERN_CLASS(ManagerMenu, lantern::Component)
public:
    /// The level scene that ExitMenu reloads.
    static constexpr const char* kLevelScene = "Level_A";

    /// Stores "Music" = `value` and sets the mixer's "Music" to 20·log10(value) dB.
    void ChangeMusicVolume(float value);
    /// Stores "Effects" = `value` and sets the mixer's "Effects" to 20·log10(value) dB.
    void ChangeEffectsVolume(float value);
    /// Leaves the main menu for the game, then invokes StartEvent.
    void StartGame();
    /// Opens the pause menu and pauses the game.
    void PauseMenu();
    /// Closes the pause menu and resumes.
    void ResumeMenu();
    /// Pauses without a menu (for other full-screen panels).
    void PauseGame();
    /// Resumes after PauseGame.
    void ResumeGame();
    /// Back to the main menu: the time scale returns to 1 and the level scene reloads.
    void ExitMenu();
    /// Shows the settings panel in place of the main menu or the pause menu.
    void SettingsOpen();
    /// Hides the settings panel and shows the menu it replaced.
    void SettingsClose();
    /// Desktop only: shows and frees the mouse cursor.
    void EnableCursor();
    /// Desktop only: hides the cursor and locks it to the window centre.
    void DisableCursor();
    /// Quits the application.
    void ExitGame();
    /// Touch only: shows the touch-control canvas.
    void EnableMobileCanvas();

    /// The state, for tests and tools.
    bool InMainMenu() const { return MainMenu; }
    bool PauseMenuOpen() const { return PauseMenuBool; }
    bool GamePaused() const { return PauseGameBool; }
    bool UsesTouchControls() const { return MobileControl; }
    float StoredSensitivity() const { return Sensitivity; }

    /// Volume 0..1 to the mixer's decibels: 20·log10(v); 0 gives minus infinity, which the
    /// mixer holds at its parameter's floor.
    static float VolumeToDecibels(float volume);

    void OnStart() override;
    void OnUpdate() override;

private:
    void SetMixer(const char* parameter, float volume);
    void Pause(bool paused);
    void PauseInteractionSounds(bool paused);
    lantern::Preferences* Prefs() const;

    lantern::Ref<lantern::GameObject> PanelMainMenu;
    lantern::Ref<lantern::GameObject> PanelSetting;
    lantern::Ref<lantern::GameObject> PanelPrivacy;
    lantern::Ref<lantern::GameObject> PanelPause;
    lantern::Ref<lantern::GameObject> CameraMenu;
    lantern::Ref<lantern::GameObject> CanvasMobile;
    lantern::Ref<lantern::GameObject> CanvasGame;
    lantern::Ref<lantern::GameObject> TimelineEnableBool;
    lantern::Ref<lantern::Slider> MusicSlider;
    lantern::Ref<lantern::Slider> EffectsSlider;
    std::shared_ptr<lantern::AudioMixer> Mixer;
    lantern::InspectorEvent PauseEvent;
    lantern::InspectorEvent ResumeEvent;
    lantern::Ref<lantern::Slider> SensitivitySlider;
    float Sensitivity = 2;
    bool MainMenu = true;
    bool PauseGameBool = false;
    bool PauseMenuBool = false;
    bool MobileControl = false;
    int FisrtStartGame = 0;
    /// Invoked at the end of StartGame (play begins: music, intro, timers).
    lantern::InspectorEvent StartEvent;
};
