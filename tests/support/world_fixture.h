#pragma once
// The one way game tests build a running world: a throw-away content folder written by the
// test, a data folder of its own, and a world with the engine's systems (silent audio) loading
// a scene from that folder; then frames, and the objects and components of the scene by name.
// Fixtures add what their subsystem needs (types to register, project files, scene builders)
// on top (header only).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_of.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"
#include "support/temp_dir.h"

namespace lantern::test {

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() { app.SetPersistentDataPath(data.Path()); }
    ~WorldFixture() override { world.reset(); }

    /// Writes content/<relative> (folders made as needed).
    void WriteFile(const std::string& relative, const std::string& text) {
        const auto path = content / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    /// A silent mono 16-bit WAV of `seconds` at content/<relative>.wav, `rate` frames a second.
    void WriteClip(const std::string& relative, float seconds, int rate) {
        const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
        const std::uint32_t dataBytes = frames * 2;
        std::string wav;
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        auto u16 = [&](std::uint16_t v) {
            wav.push_back(static_cast<char>(v & 0xff));
            wav.push_back(static_cast<char>(v >> 8));
        };
        wav += "RIFF";
        u32(36 + dataBytes);
        wav += "WAVEfmt ";
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(static_cast<std::uint32_t>(rate));
        u32(static_cast<std::uint32_t>(rate) * 2);
        u16(2);
        u16(16);
        wav += "data";
        u32(dataBytes);
        wav.append(dataBytes, '\0');
        WriteFile(relative + ".wav", wav);
    }

    /// A new world (same content and data folder: a later run of the game) with `scene`
    /// loaded; false when the engine's systems or the scene cannot be had.
    bool StartWorld(const std::string& scene) {
        world.reset();
        world = std::make_unique<World>();
        if (!InstallEngineSystems(*world, app, {content.Path(), true})) return false;
        return world->LoadSceneNow(scene);
    }

    /// Steps whole frames of `dt` until `seconds` have passed.
    void Run(double seconds, float dt) {
        const auto frames = static_cast<long>(std::lround(seconds / dt));
        for (long i = 0; i < frames; ++i) world->Step(dt);
    }

    /// The object of that name (active or not), or null.
    GameObject* Object(const std::string& name) const {
        GameObject* found = nullptr;
        world->ForEachObject([&](GameObject& go) {
            if (!found && go.Name() == name) found = &go;
        });
        return found;
    }

    /// The first T on the named object; fails the test when there is none.
    template <typename T>
    T& Get(const std::string& name) const {
        GameObject* go = Object(name);
        T* component = go ? go->GetComponent<T>() : nullptr;
        if (!component) {
            ADD_FAILURE() << "no " << TypeOf<T>().FullName() << " on '" << name << "'";
            std::abort();
        }
        return *component;
    }

    Preferences& Prefs() const { return AppServices::Of(*world)->Prefs(); }
    InputSystem& Input() const { return *InputSystem::Of(*world); }

    TempDir content{"stillhouse-content"};
    TempDir data{"stillhouse-data"};
    Application app;
    std::unique_ptr<World> world;
};

}  // namespace lantern::test
