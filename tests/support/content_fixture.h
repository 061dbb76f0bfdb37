#pragma once
// The game tests' content: project file, phrase table, WAV clips, clip and template files, and
// one scene "Test" written from JSON, on the shared world fixture (support/world_fixture.h).
// The language, audio, AI, scripting, menu, interaction and ads fixtures build on it (header
// only).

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
#include "engine/runtime/register_engine.h"
#include "game/audio/register_audio.h"
#include "game/language/localization.h"
#include "game/language/register_language.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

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

class ContentFixture : public lantern::test::WorldFixture {
protected:
    /// Clip files are written at this rate, so lengths in seconds are exact.
    static constexpr int kClipRate = 1000;

    ContentFixture() {
        lantern::RegisterEngine();
        lantern::RegisterEngineDemo();  // the components of test scenes
        Ferrowin::RegisterGameLanguage();
        Ferrowin::RegisterGameAudio();
        // Process-wide state from earlier tests.
        Localization::Unload();
        Localization::OnLangaugeSet.RemoveAll();
        lantern::AudioClip::ClearCache();
        lantern::AnimationClip::ClearCache();
        WriteFile("project.json", R"({"scenes": ["Test"], "layers": {"0": "Default", "5": "UI"},
                                      "tags": ["Untagged", "Ads", "M"]})");
    }

    ~ContentFixture() override {
        world.reset();
        Localization::OnLangaugeSet.RemoveAll();
    }

    /// The phrase table resource, written as given (no line feed added).
    void WritePhrases(const std::string& text) {
        WriteFile("resources/Localization/Localization.txt", text);
    }

    /// A silent mono 16-bit WAV of `seconds` at content/<relative>.wav.
    void WriteClip(const std::string& relative, float seconds) {
        WorldFixture::WriteClip(relative, seconds, kClipRate);
    }

    /// Writes scenes/Test.json with these objects (a JSON array) and loads it into a new world.
    bool Load(const std::string& objects) {
        WriteFile("scenes/Test.json", "{\"objects\": " + objects + "}");
        return Restart();
    }

    /// A new world (same content and data folder) with the scene loaded: a later run.
    bool Restart() { return StartWorld("Test"); }
};

}  // namespace stillhouse::test
