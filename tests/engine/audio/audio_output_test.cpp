// The sound device side: the same scene on every kind of output, and a recording of the mix
// through OpenAL's wave back-end.
//
// OpenAL Soft reads its configuration once per process, at the first OpenAL call, and this test
// program uses the null back-end (audio_test_environment.cpp). The recording therefore runs in
// a child process started with the wave back-end's configuration. The wave back-end mixes at
// the pace of the wall clock, so the child runs its frames on real time until the clip is done.

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_decoders.h"
#include "engine/audio/register_audio.h"
#include "engine/core/register_core.h"
#include "engine/core/world.h"
#include "engine/data/json_file.h"
#include "engine/data/resources.h"

#include "audio_test_helpers.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

extern char** environ;

namespace lantern {
namespace {

namespace fs = std::filesystem;

// ---- one scene, any output ----

fs::path ContentDir() { return fs::path(__FILE__).parent_path() / "../../../content"; }

struct SceneReport {
    float musicTime = 0;
    bool musicPlaying = false;
    std::size_t effectVoices = 0;
};

/// A listener on a moving camera, looping music through "Music", a 3D effect with a one-shot
/// through "Effects", a source destroyed while it plays, a pause and a global pause.
SceneReport RunScene(World& world) {
    constexpr float kDt = 1.0f / 30.0f;
    GameObject& camera = world.CreateObject("Main Camera");
    camera.AddComponent<AudioListener>();

    auto makeSource = [&](const char* name, AudioClipRef clip, const char* group) {
        GameObject& go = world.CreateObject(name);
        auto* s = go.AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->outputGroup = group;
        return s;
    };
    AudioSource* music = makeSource("Music", test::ToneClip(0.7f), "Music");
    music->loop = true;
    music->Play();
    AudioSource* effect = makeSource("Door", test::ToneClip(0.2f), "Effects");
    effect->spatialBlend = 1;
    effect->GetTransform().SetPosition({3, 0, 4});
    effect->Play();
    effect->PlayOneShot(test::ToneClip(0.35f), 0.5f);
    AudioSource* doomed = makeSource("Doomed", test::ToneClip(1.0f), "");
    doomed->Play();

    for (int frame = 1; frame <= 30; ++frame) {
        camera.GetTransform().Rotate({0, 3, 0});
        camera.GetTransform().Translate({0, 0, 0.05f}, true);
        if (frame == 5) world.Destroy(&doomed->GetGameObject());
        world.Step(kDt);
        if (frame == 10) music->Pause();
        if (frame == 15) music->UnPause();
        if (frame == 20) AudioListener::SetPause(world, true);
        if (frame == 25) AudioListener::SetPause(world, false);
    }
    return {music->Time(), music->IsPlaying(), effect->Voices().size()};
}

TEST(AudioOutput, TheSameSceneRunsOnEveryOutput) {
    RegisterEngineCore();
    RegisterEngineAudio();
    struct Case {
        const char* name;
        AudioSettings settings;
        bool device;
    };
    const Case cases[] = {
        {"no device asked for", AudioSettings::Silent(), false},
        {"the default device (the null back-end here)", {}, true},
        {"a device that does not exist", AudioSettings::Device("Stillhouse Missing Device"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        SceneReport report;
        {
            World world;
            world.AddSystem(std::make_unique<Resources>(world, ContentDir()));
            auto* audio = world.AddSystem(std::make_unique<AudioSystem>(world, c.settings));
            EXPECT_EQ(audio->HasDevice(), c.device);
            if (c.device) {
                EXPECT_EQ(audio->DeviceName(), "No Output");
            }
            report = RunScene(world);
        }
        EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
        // 30 frames, 5 held by Pause and 5 by the global pause.
        EXPECT_NEAR(report.musicTime, 20.0f / 30.0f, 1e-4);
        EXPECT_TRUE(report.musicPlaying);
        EXPECT_EQ(report.effectVoices, 0u);
    }
}

// ---- the recording ----

constexpr const char* kChildVariable = "STILLHOUSE_TEST_AUDIO_WAVE_CHILD";

/// Steps the world on the wall clock (frames at least 1 ms apart) until `done`, at most
/// `limit` of real time. True when `done` came first.
bool RunOnRealTime(World& world, const std::function<bool()>& done,
                   std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    while (!done()) {
        auto now = Clock::now();
        if (now - start > limit) return false;
        if (now - last < std::chrono::milliseconds(1)) {
            std::this_thread::yield();
            continue;
        }
        world.Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return true;
}

// Runs only as the child of AudioWaveRecording.APlayedClipIsAudibleInTheRecordedFile.
TEST(AudioWaveRecordingChild, PlaysAToneThroughTheWaveDevice) {
    const char* mode = std::getenv(kChildVariable);
    if (mode == nullptr)
        GTEST_SKIP()
            << "runs as the child of AudioWaveRecording.APlayedClipIsAudibleInTheRecordedFile";
    RegisterEngineCore();
    World world;
    auto* audio = world.AddSystem(std::make_unique<AudioSystem>(world));
    ASSERT_EQ(audio->DeviceName(), "Wave File Writer");
    auto mixer = std::make_shared<AudioMixer>();
    mixer->groups = {{"Effects", ""}};
    mixer->parameters = {{"Effects", "Effects", 0, -80, 20}};
    if (std::strcmp(mode, "muted") == 0) mixer->Set("Effects", -80);
    audio->SetMixer(mixer);

    world.CreateObject("Main Camera").AddComponent<AudioListener>();
    GameObject& door = world.CreateObject("Door");
    door.GetTransform().SetPosition({0, 0, 2});
    auto* source = door.AddComponent<AudioSource>();
    source->clip = test::ToneClip(0.3f, 44100, 0.5f);
    source->spatialBlend = 1;
    source->outputGroup = "Effects";
    source->Play();
    ASSERT_TRUE(RunOnRealTime(
        world, [&] { return !source->IsPlaying(); }, std::chrono::seconds(10)));
    // The world's end closes the device, which completes the file.
}

/// Runs the child in `mode` with the wave back-end writing `file`; its exit status.
int RunWaveChild(const test::TempDir& dir, const std::string& mode, const fs::path& file) {
    const fs::path conf = dir / (mode + ".conf");
    std::ofstream(conf) << "[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile="
                        << file.string() << "\n";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ALSOFT_", 0) != 0 && entry.rfind(kChildVariable, 0) != 0)
            env.push_back(entry);
    }
    env.push_back(fmt::format("ALSOFT_CONF={0}", conf.string()));
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back(fmt::format("{0}={1}", kChildVariable, mode));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=AudioWaveRecordingChild.PlaysAToneThroughTheWaveDevice";
    char* argv[] = {program.data(), filter.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(AudioWaveRecording, APlayedClipIsAudibleInTheRecordedFile) {
    test::TempDir dir;
    struct Take {
        const char* mode;
        bool audible;
    };
    for (const Take take : {Take{"play", true}, Take{"muted", false}}) {
        SCOPED_TRACE(take.mode);
        const fs::path file = dir / (std::string(take.mode) + ".wav");
        ASSERT_EQ(RunWaveChild(dir, take.mode, file), 0);

        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(file, bytes));
        PcmData mix;
        std::string error;
        ASSERT_TRUE(DecodeWav({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                              mix, error))
            << error;
        ASSERT_GE(mix.channels, 1);
        int peak = 0;
        std::size_t loudFrames = 0;
        for (std::size_t f = 0; f < mix.Frames(); ++f) {
            int framePeak = 0;
            for (int ch = 0; ch < mix.channels; ++ch) {
                framePeak = std::max(framePeak, std::abs(int(mix.samples[f * mix.channels + ch])));
            }
            peak = std::max(peak, framePeak);
            if (framePeak > 1000) ++loudFrames;
        }
        if (take.audible) {
            // A half-scale tone 2 m away: about a quarter of full scale, for most of its 0.3 s.
            EXPECT_GT(peak, 3000);
            EXPECT_GT(loudFrames, static_cast<std::size_t>(0.15 * mix.frequency));
        } else {
            // The same scene with its group at -80 dB.
            EXPECT_LT(peak, 16);
        }
    }
}

}  // namespace
}  // namespace lantern
