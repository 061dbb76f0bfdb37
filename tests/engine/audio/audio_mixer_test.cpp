/*
 * Checks how mixer parameters in decibels turn into group gains, and how the audio system finds
 * and uses a mixer. Most tests build a small mixer in memory with MixerOf and question it
 * directly. The first loads the game's own mixer from the content folder through Resources, and
 * the last plays a source on OpenAL's null output with a mixer set by hand.
 */
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio.h"
#include "engine/core/register_core.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"

#include "audio_test_helpers.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lantern {
namespace {

namespace fs = std::filesystem;

// Starts from this source file's own folder, tests/engine/audio, and climbs three levels to the
// root. The tests therefore need the source tree in place, and if the compiler was given a
// relative path, the right working directory too.
fs::path ContentDir() { return fs::path(__FILE__).parent_path() / "../../../content"; }

// In the parameter lists used here, the name comes first, then the group it drives (empty for
// none), the starting value, and the lowest and highest value allowed.
AudioMixer MixerOf(std::vector<AudioMixerGroup> groups, std::vector<AudioMixerParameter> params) {
    AudioMixer mixer;
    mixer.groups = std::move(groups);
    mixer.parameters = std::move(params);
    return mixer;
}

class AudioMixerTest : public ::testing::Test {
protected:
    // A fixture is constructed anew for each test, so these registrations repeat within one
    // process and have to tolerate that.
    AudioMixerTest() {
        RegisterEngineCore();
        RegisterEngineAudio();
    }
};

TEST_F(AudioMixerTest, TheGamesMixerExposesItsGroupVolumes) {
    World world;
    auto* resources = world.AddSystem(std::make_unique<Resources>(world, ContentDir()));
    auto* audio = world.AddSystem(std::make_unique<AudioSystem>(world, AudioSettings::Silent()));
    test::LogCapture log;
    AudioMixer* mixer = audio->Mixer();
    ASSERT_TRUE(mixer);
    // The message is evaluated only when the check fails, so the index is not applied to an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    for (const char* group : {"Master", "Music", "Effects", "Voice"}) {
        SCOPED_TRACE(group);
        EXPECT_TRUE(mixer->HasGroup(group));
        // Starts away from the expected 0, so a Get that returned true without writing the value
        // would be noticed.
        float value = 99;
        EXPECT_TRUE(mixer->Get(group, value));
        EXPECT_FLOAT_EQ(value, 0.0f);
    }
    // Designer fields naming the asset share the system's mixer.
    std::string error;
    // Compares addresses: a second copy with equal contents would fail, because volume changes
    // made on one would not reach the other.
    EXPECT_EQ(resources->LoadAsset<AudioMixer>(AudioSystem::kMixerPath, error).get(), mixer);
}

// A failed Get leaves the caller's variable alone, so 42 survives and callers can preload a
// default. Set does not create a parameter for an unknown name.
TEST_F(AudioMixerTest, AMissingNameReadsAsAbsent) {
    AudioMixer mixer = MixerOf({{"Music", ""}}, {{"Music", "Music", 0, -80, 20}});
    float value = 42;
    EXPECT_FALSE(mixer.Get("Ambience", value));
    EXPECT_FLOAT_EQ(value, 42.0f);
    EXPECT_FALSE(mixer.Set("Ambience", -10));
    EXPECT_FALSE(mixer.Get("music", value));  // names are case-sensitive
}

// Values out of range are accepted and clamped, so the logarithm of a zero volume, minus infinity,
// settles at -80. NaN has no nearest bound; it is refused and the value stays at -3.
TEST_F(AudioMixerTest, SetClampsToTheParametersRange) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float set;
        bool accepted;
        float reads;
    };
    const Case cases[] = {
        {-6.0206f, true, -6.0206f},
        {20 * std::log10(0.0f), true, -80.0f},  // a volume of 0
        {-200, true, -80.0f},
        {kInf, true, 20.0f},
        {std::numeric_limits<float>::quiet_NaN(), false, -3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // Built afresh for each case, so that the NaN row reads the starting -3 and not what the
        // row before it stored.
        AudioMixer mixer = MixerOf({}, {{"Effects", "", -3, -80, 20}});
        EXPECT_EQ(mixer.Set("Effects", c.set), c.accepted);
        float value = 0;
        ASSERT_TRUE(mixer.Get("Effects", value));
        EXPECT_FLOAT_EQ(value, c.reads);
    }
}

// A gain is 10^(dB/20), multiplied by the gains of the parents. Master's -6.0206 dB gives 0.5;
// Music's -20 dB gives 0.1, and 0.5 * 0.1 = 0.05. Menu has no parameter, so it adds a factor of 1
// and stays at 0.05. Lowpass drives no group: its 5000 must not enter a gain, nor count as a
// problem.
TEST_F(AudioMixerTest, GroupGainMultipliesDownTheChain) {
    AudioMixer mixer = MixerOf({{"Master", ""}, {"Music", "Master"}, {"Menu", "Music"}},
                               {{"Master", "Master", -6.0206f, -80, 20},
                                {"Music", "Music", -20, -80, 20},
                                {"Lowpass", "", 5000, 10, 22000}});
    struct Case {
        const char* group;
        float gain;
    };
    for (const Case& c : {Case{"Master", 0.5f}, Case{"Music", 0.05f}, Case{"Menu", 0.05f}}) {
        SCOPED_TRACE(c.group);
        ASSERT_TRUE(mixer.GroupGain(c.group));
        EXPECT_NEAR(*mixer.GroupGain(c.group), c.gain, 1e-4);
    }
    EXPECT_FALSE(mixer.GroupGain("Voice"));
    EXPECT_TRUE(mixer.Problems().empty());
}

// Each fault is reported separately, and the comparison goes by index, so the order is fixed as
// well: groups in list order, then parameters. The two groups in the cycle get a line each. The
// second C is reported as a duplicate, while its empty parent is fine.
TEST_F(AudioMixerTest, FaultyDataIsNamed) {
    AudioMixer mixer = MixerOf({{"A", "B"}, {"B", "A"}, {"C", "Nowhere"}, {"C", ""}},
                               {{"Vol", "Missing", 0, -80, 20}, {"Vol", "", 0, -80, 20}});
    mixer.SetAssetPath("mixers/broken");
    const std::vector<std::string> problems = mixer.Problems();
    const char* expected[] = {"'A': its parents form a cycle", "'B': its parents form a cycle",
                              "unknown parent 'Nowhere'",      "duplicate group 'C'",
                              "unknown group 'Missing'",       "duplicate parameter 'Vol'"};
    ASSERT_EQ(problems.size(), std::size(expected));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_NE(problems[i].find("'mixers/broken'"), std::string::npos) << problems[i];
        EXPECT_NE(problems[i].find(expected[i]), std::string::npos) << problems[i];
    }
    // The cycle does not hang the gain walk.
    EXPECT_TRUE(mixer.GroupGain("A"));
}

TEST_F(AudioMixerTest, AnUnknownOutputGroupIsReportedOnce) {
    World world;
    auto* audio =
        world.AddSystem(std::make_unique<AudioSystem>(world, AudioSettings::Device("No Output")));
    // Without the null output there is no device to play on, so the test is skipped where OpenAL
    // lacks it.
    if (!audio->HasDevice()) GTEST_SKIP() << "needs OpenAL's null back-end";
    audio->SetMixer(std::make_shared<AudioMixer>(MixerOf({{"Music", ""}}, {})));
    GameObject& go = world.CreateObject("Radio");
    auto* source = go.AddComponent<AudioSource>();
    source->outputGroup = "Ambience";
    source->clip = test::ToneClip(1.0f);
    // Opened before Play, so that the error is counted whether it is logged there or during a
    // later step.
    test::LogCapture log;
    source->Play();
    for (int i = 0; i < 3; ++i) world.Step(0.1f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("No mixer group 'Ambience'"), std::string::npos)
        << log.Errors()[0];
    EXPECT_NEAR(source->Time(), 0.3f, 1e-4);
}

}  // namespace
}  // namespace lantern
