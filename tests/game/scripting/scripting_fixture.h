#pragma once
// The scripting tests' fixture: the shared content fixture with the scripting classes
// registered, an input map, and a reporter object ("Reporter", a Lantern.DebugLog) whose Log
// lines show which events fired.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/scripting/register_scripting.h"
#include "support/content_fixture.h"

namespace stillhouse::test {

/// Runs its pending action in the next OnUpdate, once: operations called the way inspector
/// events call them in a running game.
class ScriptCall final : public lantern::Component {
public:
    std::function<void()> action;
    void OnUpdate() override {
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

class ScriptingFixture : public ContentFixture {
protected:
    ScriptingFixture() {
        Ferrowin::RegisterGameScripting();
        WriteFile("input_map.json",
                  R"({"buttons": {"Ring": ["R"], "UseTake": ["E"]}, "axes": {}})");
        WriteFile("project.json", R"({"scenes": ["Test"],
            "layers": {"0": "Default", "4": "Water", "5": "UI", "8": "Items"},
            "tags": ["Untagged", "Head", "Tap", "Crate", "Metal"]})");
    }

    /// A later run whose random source starts from `seed` before the scene loads.
    bool RestartWithSeed(std::uint64_t seed) {
        world.reset();
        world = std::make_unique<lantern::World>();
        world->GetRandom().SetSeed(seed);
        if (!lantern::InstallEngineSystems(*world, app, {content.Path(), true})) return false;
        return world->LoadSceneNow("Test");
    }

    /// A reporter object to put first in a scene's object list.
    static constexpr const char* kReporter =
        R"({"id": "rep", "name": "Reporter", "components": [{"type": "Lantern.DebugLog"}]})";

    /// A call of the reporter's Log with `text`, for an event list.
    static std::string Say(const std::string& text) {
        return R"({"target": "rep", "component": "Lantern.DebugLog", "call": "Log", "arg": ")" +
               text + "\"}";
    }

    /// The reporter's lines so far ("Reporter: " dropped), in order.
    std::vector<std::string> Said() const {
        std::vector<std::string> out;
        for (const auto& text : log.Infos()) {
            if (text.rfind("Reporter: ", 0) == 0) out.push_back(text.substr(10));
        }
        return out;
    }

    /// Runs `action` inside the next frame (of `dt` seconds).
    void InFrame(std::function<void()> action, float dt = 0.02f) {
        if (!m_caller)
            m_caller.Reset(world->CreateObject("Script Call").AddComponent<ScriptCall>());
        m_caller->action = std::move(action);
        world->Step(dt);
    }

    lantern::test::LogCapture log;

private:
    lantern::Ref<ScriptCall> m_caller;  // none again after a restart
};

}  // namespace stillhouse::test
