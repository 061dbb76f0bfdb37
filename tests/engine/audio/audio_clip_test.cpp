/*
 * Loads WAV and Ogg Vorbis clips and checks them from the raw decoder up to a playing source. Good
 * fixtures are compared by format, length and peak level, and damaged copies written to a
 * temporary directory must fail with a message that says which file and why. Loading by content
 * path goes through a cache that outlives a single test, so the path test empties it first. The
 * last test follows a clip name from a JSON template through Resources to the AudioSource of an
 * instantiated copy.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_decoders.h"
#include "engine/audio/register_audio.h"
#include "engine/core/register_core.h"
#include "engine/core/world.h"
#include "engine/data/json_file.h"
#include "engine/data/resources.h"

#include "audio_test_helpers.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace lantern {
namespace {

namespace fs = std::filesystem;

// Scans the samples of all channels together and gives 0 for an empty clip. Widening to int
// matters for -32768, whose magnitude of 32768 does not fit in 16 bits.
int Peak(const AudioClip& clip) {
    int peak = 0;
    for (std::int16_t s : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The fixtures are 440 Hz sines at half scale, made by sox in every layout the decoders read.
TEST(AudioClip, FilesDecodeWithTheirLengthAndLevel) {
    struct Case {
        const char* file;
        int channels;
        int frequency;
        // Counted per channel, so length is frames divided by frequency whatever the channel
        // count: 2205 / 11025 = 0.2 s for the stereo file.
        std::size_t frames;
        float length;
    };
    const Case cases[] = {
        {"tone_pcm16_mono.wav", 1, 8000, 2000, 0.25f},
        {"tone_pcm8_stereo.wav", 2, 11025, 2205, 0.2f},
        {"tone_pcm24_stereo.wav", 2, 8000, 800, 0.1f},  // extensible format header
        {"tone_float_mono.wav", 1, 8000, 1200, 0.15f},
        {"tone_mono.ogg", 1, 22050, 17640, 0.8f},
        {"tone_stereo.ogg", 2, 44100, 22050, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        AudioClipRef clip = AudioClip::LoadFile(test::AudioDataDir() / c.file, error);
        // Stops the whole test, not just this case, because the checks below dereference the clip.
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.frequency);
        EXPECT_EQ(clip->Frames(), c.frames);
        EXPECT_NEAR(clip->Length(), c.length, 1e-6);
        EXPECT_EQ(clip->Name(), fs::path(c.file).stem().string());
        // Half scale is 16384; 8-bit and lossy files land near it.
        EXPECT_NEAR(Peak(*clip), 16384, 16384 * 0.06);
    }
}

TEST(AudioClip, BrokenFilesFailWithTheirName) {
    std::string wav;
    ASSERT_TRUE(ReadWholeFile(test::AudioDataDir() / "tone_pcm16_mono.wav", wav));
    std::string ogg;
    ASSERT_TRUE(ReadWholeFile(test::AudioDataDir() / "tone_mono.ogg", ogg));
    // A three-channel WAV: the header of the mono one with channels and block size changed.
    std::string threeChannels = wav;
    // WAV fields are little-endian, so changing the low byte is enough for a small number. Three
    // channels of 2 bytes make a block of 6; changing both keeps the header consistent, so that
    // the channel count is what gets refused.
    threeChannels[22] = 3;
    threeChannels[32] = 6;

    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Each entry breaks at a different stage. Cutting 100 bytes leaves the header promising more
    // data than there is, 12 bytes hold just the RIFF/WAVE opening with no chunk after it, and 200
    // bytes of Ogg are too few to open as a stream.
    const Case cases[] = {
        {"cut_data.wav", wav.substr(0, wav.size() - 100), "runs past the end"},
        {"only_header.wav", wav.substr(0, 12), "no format chunk"},
        {"text.wav", "just some text", "not a RIFF/WAVE file"},
        {"cut.ogg", ogg.substr(0, 200), "Ogg Vorbis"},
        {"three.wav", threeChannels, "mono or stereo"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Binary mode keeps the bytes unchanged on platforms that translate line ends, and the
        // temporary stream closes the file before LoadFile reads it.
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(AudioClip::LoadFile(dir / c.name, error));
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(AudioClip, ContentPathsFindTheFileOnceWithOrWithoutExtension) {
    // Clips cached by an earlier test could otherwise answer these loads without the files being
    // searched for.
    AudioClip::ClearCache();
    std::string error;
    AudioClipRef wav = AudioClip::Load(test::AudioDataDir(), "tone_pcm16_mono", error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->Path(), "tone_pcm16_mono");
    // Comparing the references shows that "./" is normalised away before the lookup: both
    // spellings yield the same clip object, not two equal ones.
    EXPECT_EQ(AudioClip::Load(test::AudioDataDir(), "./tone_pcm16_mono", error), wav);

    AudioClipRef ogg = AudioClip::Load(test::AudioDataDir(), "tone_mono", error);
    ASSERT_TRUE(ogg) << error;
    EXPECT_EQ(ogg->Frequency(), 22050);
    // Here only the frame counts are compared, so the test does not promise that the names with
    // and without extension share one clip.
    EXPECT_EQ(AudioClip::Load(test::AudioDataDir(), "tone_mono.ogg", error)->Frames(),
              ogg->Frames());

    EXPECT_FALSE(AudioClip::Load(test::AudioDataDir(), "missing", error));
    EXPECT_NE(error.find("'missing'"), std::string::npos) << error;
}

TEST(AudioClip, ClipFieldsLoadFromDesignerData) {
    // Both registrations come before the type lookup and the template load, which find component
    // types and their fields by name.
    RegisterEngineCore();
    RegisterEngineAudio();
    EXPECT_EQ(TypeOf<AudioSource>().FindField("clip")->type->FullName(), "Lantern.AudioClip");

    World world;
    auto* resources = world.AddSystem(std::make_unique<Resources>(world, test::AudioDataDir()));
    std::string error;
    GameObject* speaker = resources->LoadTemplate("templates/Speaker", error);
    ASSERT_TRUE(speaker) << error;
    // The checks run on the copy, not the template, so they also show that instantiating carries
    // the clip reference and the other field values over.
    GameObject& copy = world.Instantiate(*speaker);
    auto* source = copy.GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->Path(), "tone_pcm16_mono");
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_EQ(source->outputGroup, "Effects");
    EXPECT_TRUE(source->IsPlaying());  // the copy plays on creation, as its data asks

    // Capturing starts after the good template has loaded, so the single expected error belongs to
    // the bad one. It must name both the field and the missing clip for a designer to find the
    // mistake.
    test::LogCapture log;
    EXPECT_FALSE(resources->LoadTemplate("templates/BadSpeaker", error));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("field 'clip'"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("no_such_clip"), std::string::npos) << log.Errors()[0];
}

}  // namespace
}  // namespace lantern
