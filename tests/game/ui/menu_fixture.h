#pragma once
// The menu tests' fixture: the shared content fixture with the menu classes registered, an
// input map with the menu buttons, the game's mixer, and keys pressed through the input queue.

#include <functional>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/input/input_system.h"
#include "game/interactions/register_interactions.h"
#include "game/ui/register_ui.h"
#include "support/content_fixture.h"

namespace stillhouse::test {

/// Runs its pending action in the next OnUpdate, once.
class MenuFrameCall final : public lantern::Component {
public:
    std::function<void()> action;
    void OnUpdate() override {
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

class MenuFixture : public ContentFixture {
protected:
    static constexpr float kDt = 0.1f;

    MenuFixture() {
        Ferrowin::RegisterGameInteractions();
        Ferrowin::RegisterGameUi();
        WriteFile("input_map.json", R"({
          "buttons": {"Esc": ["Escape", "JoystickButton7"], "Submit": ["Return", "JoystickButton0"],
                      "Cancel": ["Escape", "JoystickButton1"], "UseTake": ["E", "Mouse0"],
                      "Jump": ["Space", "JoystickButton0"], "Crouch": ["C", "JoystickButton1"]},
          "axes": {"Horizontal": [{"positive": "D", "negative": "A"}, {"gamepad": "LeftStickX"}],
                   "Mouse X": [{"mouse": "X"}]}})");
        WriteFile("audio_mixer.json", R"({"type": "Lantern.AudioMixer",
          "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"},
                     {"name": "Effects", "parent": "Master"}],
          "parameters": [{"name": "Music", "group": "Music", "value": 0},
                         {"name": "Effects", "group": "Effects", "value": 0}]})");
    }

    lantern::InputSystem& Input() const { return *lantern::InputSystem::Of(*world); }

    /// Presses and releases a key over two frames.
    void Tap(lantern::Key key) {
        Input().Push(lantern::InputEvent::KeyDown(key));
        world->Step(kDt);
        Input().Push(lantern::InputEvent::KeyUp(key));
        world->Step(kDt);
    }

    /// Runs `action` inside the next frame, then returns after that frame.
    void InFrame(std::function<void()> action) {
        lantern::GameObject* caller = Object("Frame Call");
        if (!caller) {
            caller = &world->CreateObject("Frame Call");
            caller->AddComponent<MenuFrameCall>();
        }
        caller->GetComponent<MenuFrameCall>()->action = std::move(action);
        world->Step(kDt);
    }

    bool Active(const std::string& name) const {
        lantern::GameObject* go = Object(name);
        return go && go->ActiveSelf();
    }

    /// The mixer parameter's present value (dB).
    float Mixer(const char* name) const {
        float value = 0;
        EXPECT_TRUE(lantern::AudioSystem::Of(*world)->Mixer()->Get(name, value)) << name;
        return value;
    }
};

}  // namespace stillhouse::test
