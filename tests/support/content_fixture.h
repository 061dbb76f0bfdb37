#pragma once
// A throw-away content folder for game tests: project file, phrase table, WAV clips, clip and
// template files, and one scene "Test" written from JSON; a world with the engine's systems
// (silent audio, a data folder of its own) that loads it. Shared by the language and audio
// tests (header only).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/demo/register_demo.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"
#include "engine/runtime/engine_types.h"
#include "game/audio/audio_types.h"
#include "game/language/language_types.h"
#include "game/language/localization.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace stillhouse::test {

/// The game's own content folder in the source tree.
inline std::filesystem::path GameContentDir() {
    return std::filesystem::path(STILLHOUSE_TEST_SOURCE_DIR) / "content";
}

/// Sets the device language (LANGUAGE wins over the locale variables) for one test.
class DeviceLanguage {
public:
    explicit DeviceLanguage(const char* language) {
        const char* old = std::getenv("LANGUAGE");
        m_had = old != nullptr;
        if (old) m_old = old;
        ::setenv("LANGUAGE", language, 1);
    }
    ~DeviceLanguage() {
        if (m_had) {
            ::setenv("LANGUAGE", m_old.c_str(), 1);
        } else {
            ::unsetenv("LANGUAGE");
        }
    }

private:
    bool m_had = false;
    std::string m_old;
};

class ContentFixture : public ::testing::Test {
protected:
    /// Clip files are written at this rate, so lengths in seconds are exact.
    static constexpr int kClipRate = 1000;

    ContentFixture() {
        lantern::RegisterEngineTypes();
        lantern::RegisterEngineDemo();  // the components of test scenes
        Ferrowin::RegisterLanguageTypes();
        Ferrowin::RegisterAudioTypes();
        // Process-wide state from earlier tests.
        Localization::Unload();
        Localization::OnLangaugeSet.RemoveAll();
        lantern::AudioClip::ClearCache();
        lantern::AnimationClip::ClearCache();
        WriteFile("project.json", R"({"scenes": ["Test"], "layers": {"0": "Default", "5": "UI"},
                                      "tags": ["Untagged", "Ads", "M"]})");
        app.SetPersistentDataPath(data.Path());
    }

    ~ContentFixture() override {
        world.reset();
        Localization::OnLangaugeSet.RemoveAll();
    }

    void WriteFile(const std::string& relative, const std::string& text) {
        const auto path = content / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    /// The phrase table resource, written as given (no line feed added).
    void WritePhrases(const std::string& text) {
        WriteFile("resources/Localization/Localization.txt", text);
    }

    /// A silent mono 16-bit WAV of `seconds` at content/<relative>.wav.
    void WriteClip(const std::string& relative, float seconds) {
        const auto frames = static_cast<std::uint32_t>(std::lround(seconds * kClipRate));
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
        u32(kClipRate);
        u32(kClipRate * 2);
        u16(2);
        u16(16);
        wav += "data";
        u32(dataBytes);
        wav.append(dataBytes, '\0');
        WriteFile(relative + ".wav", wav);
    }

    /// Writes scenes/Test.json with these objects (a JSON array) and loads it into a new world.
    bool Load(const std::string& objects) {
        WriteFile("scenes/Test.json", "{\"objects\": " + objects + "}");
        return Restart();
    }

    /// A new world (same content and data folder) with the scene loaded: a later run.
    bool Restart() {
        world.reset();
        world = std::make_unique<lantern::World>();
        if (!lantern::InstallEngineSystems(*world, app, {content.Path(), true})) return false;
        return world->LoadSceneNow("Test");
    }

    /// Steps whole frames of `dt` until `seconds` have passed.
    void Run(double seconds, float dt) {
        const auto frames = static_cast<long>(std::lround(seconds / dt));
        for (long i = 0; i < frames; ++i) world->Step(dt);
    }

    /// The object of that name (active or not), or null.
    lantern::GameObject* Object(const std::string& name) const {
        lantern::GameObject* found = nullptr;
        world->ForEachObject([&](lantern::GameObject& go) {
            if (!found && go.Name() == name) found = &go;
        });
        return found;
    }

    /// The first T on the named object; fails the test when there is none.
    template <typename T>
    T& Get(const std::string& name) const {
        lantern::GameObject* go = Object(name);
        T* component = go ? go->GetComponent<T>() : nullptr;
        if (!component) {
            ADD_FAILURE() << "no " << lantern::TypeOf<T>().FullName() << " on '" << name << "'";
            std::abort();
        }
        return *component;
    }

    lantern::Preferences& Prefs() const { return lantern::AppServices::Of(*world)->Prefs(); }

    lantern::test::TempDir content{"stillhouse-content"};
    lantern::test::TempDir data{"stillhouse-data"};
    lantern::Application app;
    std::unique_ptr<lantern::World> world;
};

}  // namespace stillhouse::test
