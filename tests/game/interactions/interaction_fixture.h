#pragma once
// The interaction tests' fixture: the shared content fixture with the interaction classes
// registered, a door clip, and a recorder of an interactable's events.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/interactions/interactable.h"
#include "game/interactions/register_interactions.h"
#include "support/audio_fixture.h"

namespace stillhouse::test {

class InteractionFixture : public AudioFixture {
protected:
    InteractionFixture() {
        Ferrowin::RegisterGameInteractions();
        // Turns the object 90 degrees about y in one second.
        WriteFile("anim/Open.json", R"({"length": 1, "tracks": [{"path": "",
            "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]})");
        // Lifts it by 0.5 m in half a second.
        WriteFile("anim/Rattle.json", R"({"length": 0.5, "tracks": [{"path": "",
            "position": [[0, 0, 0, 0], [0.5, 0, 0.5, 0]]}]})");
    }

    Ferrowin::Interactions::Interactable& Door(const std::string& name) {
        return Get<Ferrowin::Interactions::Interactable>(name);
    }

    /// Records "<name>.<event>" for the four events of the named interactable into `events`.
    void Record(const std::string& name) {
        auto& door = Door(name);
        door.OnInteract.Add([this, name] { events.push_back(name + ".OnInteract"); });
        door.OnOpen.Add([this, name] { events.push_back(name + ".OnOpen"); });
        door.OnClose.Add([this, name] { events.push_back(name + ".OnClose"); });
        door.OnUnlock.Add([this, name] { events.push_back(name + ".OnUnlock"); });
    }

    /// Runs `action` inside the next frame (of `dt` seconds) of the current world.
    void InFrame(std::function<void()> action, float dt) {
        if (!m_caller) m_caller = world->CreateObject("Frame Call").AddComponent<FrameCall>();
        m_caller->action = std::move(action);
        world->Step(dt);
    }

    /// Calls Interact on the named object inside a frame of `dt`.
    void Use(const std::string& name, float dt = 0.1f) {
        InFrame([this, name] { Door(name).Interact(); }, dt);
    }

    std::vector<std::string> events;

private:
    lantern::Ref<FrameCall> m_caller;  // none again once a new world is loaded
};

}  // namespace stillhouse::test
