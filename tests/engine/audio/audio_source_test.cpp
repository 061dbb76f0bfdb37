/*
 * Checks how an audio source keeps its playback time and its voices, by stepping a world that has
 * no sound device and comparing the results with sums counted by hand. Play, Pause, Stop and
 * SetTime change the source's state at once, while time moves and finished voices disappear during
 * World::Step. Each expectation therefore depends on the number of frames run before it. The tests
 * build their source through the fixture, except the one about activation, which sets up its
 * object by hand to watch the moment it becomes active.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/register_core.h"
#include "engine/core/world.h"

#include "audio_test_helpers.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

constexpr float kDt = 0.1f;
// Playback time is a sum of float steps, so 0.1 added several times may miss the round figure
// slightly. The tolerance of 0.1 ms covers that and is still far below one frame.
constexpr float kTolerance = 1e-4f;

/// Plays its source in its first OnUpdate: a start in the middle of a frame.
class PlayInUpdate : public Component {
public:
    void OnUpdate() override {
        // Play restarts the clip, so without the flag every frame would put the time back to 0 and
        // the clip would not reach its end.
        if (!m_done) GetComponent<AudioSource>()->Play();
        m_done = true;
    }

private:
    bool m_done = false;
};

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        RegisterEngineCore();
        // Silent settings open no device, so playback time follows the dt given to Step and not a
        // real clock, which makes the expected times repeatable.
        world.AddSystem(std::make_unique<AudioSystem>(world, AudioSettings::Silent()));
    }

    /// A source on a new object, playing nothing yet.
    AudioSource& MakeSource(AudioClipRef clip, bool loop = false) {
        GameObject& go = world.CreateObject("Speaker");
        // The object is inactive while the source is set up, so the source is enabled with its
        // clip and loop flag already in place.
        go.SetActive(false);
        auto* source = go.AddComponent<AudioSource>();
        source->clip = std::move(clip);
        source->loop = loop;
        go.SetActive(true);
        return *source;
    }

    void Run(int frames, float dt = kDt) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }

    World world;
};

TEST_F(AudioSourceTest, NonLoopingSourceStopsAtItsClipsEnd) {
    // Started before the first frame, or inside one: either way the clip sounds for the
    // frames that follow the start, and stops once they add up to its length.
    for (bool startInFrame : {false, true}) {
        SCOPED_TRACE(startInFrame ? "started in OnUpdate" : "started before the frame");
        AudioSource& source = MakeSource(test::ToneClip(0.45f));
        if (startInFrame) {
            source.GetGameObject().AddComponent<PlayInUpdate>();
            // The frame in which OnUpdate calls Play does not count towards the clip, so the time
            // is still 0 after it and both cases continue from the same point.
            Run(1);
            EXPECT_TRUE(source.IsPlaying());
            EXPECT_FLOAT_EQ(source.Time(), 0.0f);
        } else {
            source.Play();
        }
        Run(4);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_NEAR(source.Time(), 0.4f, kTolerance);
        // The fifth frame brings the sum to 0.5 s, past the clip's 0.45 s. The voice is dropped
        // and the time reads 0, not the clip's length.
        Run(1);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_FLOAT_EQ(source.Time(), 0.0f);
        EXPECT_TRUE(source.Voices().empty());
        // Both cases share one world, so the finished speaker is switched off before the next one
        // is made.
        source.GetGameObject().SetActive(false);
    }
}

TEST_F(AudioSourceTest, LoopingSourceWrapsUntilStopped) {
    AudioSource& source = MakeSource(test::ToneClip(0.5f), /*loop=*/true);
    source.Play();
    Run(7);
    EXPECT_TRUE(source.IsPlaying());
    // Seven frames make 0.7 s, and one wrap of the 0.5 s clip leaves 0.2 s.
    EXPECT_NEAR(source.Time(), 0.2f, kTolerance);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, PauseAndUnPauseKeepThePlaybackTime) {
    AudioSource& source = MakeSource(test::ToneClip(1.0f));
    source.Play();
    Run(3);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    Run(5);
    // The five paused frames add nothing, so the time stays at the 0.3 s reached before the pause.
    EXPECT_NEAR(source.Time(), 0.3f, kTolerance);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.3f, kTolerance);
    Run(2);
    EXPECT_NEAR(source.Time(), 0.5f, kTolerance);
    // Play restarts from the beginning, paused or not.
    source.Pause();
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, TimeScaleZeroDoesNotHoldAudioButTheGlobalPauseDoes) {
    AudioSource& source = MakeSource(test::ToneClip(2.0f));
    // The scale stops game time but not the source, which advances by the unscaled frame time: 5
    // frames give 0.5 s of sound and 0 s of game time.
    world.GetTime().SetTimeScale(0);
    source.Play();
    Run(5);
    EXPECT_DOUBLE_EQ(world.GetTime().GameTime(), 0.0);
    EXPECT_NEAR(source.Time(), 0.5f, kTolerance);

    AudioListener::SetPause(world, true);
    EXPECT_TRUE(AudioListener::IsPaused(world));
    Run(5);
    EXPECT_NEAR(source.Time(), 0.5f, kTolerance);
    EXPECT_TRUE(source.IsPlaying());  // the source itself is not paused

    AudioListener::SetPause(world, false);
    Run(2);
    EXPECT_NEAR(source.Time(), 0.7f, kTolerance);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOther) {
    AudioSource& source = MakeSource(test::ToneClip(1.0f));
    source.Play();
    Run(2);
    const AudioClipRef shot = test::ToneClip(0.25f);
    source.PlayOneShot(shot, 0.5f);
    Run(1);
    source.PlayOneShot(shot);
    // The clip's voice comes first, followed by the one-shots in the order they were started.
    ASSERT_EQ(source.Voices().size(), 3u);
    EXPECT_FALSE(source.Voices()[0].oneShot);
    EXPECT_FLOAT_EQ(source.Voices()[1].volumeScale, 0.5f);
    EXPECT_NEAR(source.Time(), 0.3f, kTolerance);  // the clip's time, not a one-shot's

    Run(2);  // the first one-shot has sounded its 0.25 s
    EXPECT_EQ(source.Voices().size(), 2u);
    // The second one-shot began one frame after the first, so it passes its 0.25 s here and leaves
    // the clip's voice alone.
    Run(1);
    EXPECT_EQ(source.Voices().size(), 1u);
    EXPECT_NEAR(source.Time(), 0.6f, kTolerance);

    // One-shots alone keep a source playing; Stop ends them too.
    source.Stop();
    source.PlayOneShot(shot);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    source.Stop();
    EXPECT_TRUE(source.Voices().empty());
}

TEST_F(AudioSourceTest, PlayOnCreateFollowsTheEnabledState) {
    GameObject& go = world.CreateObject("Radio");
    go.SetActive(false);
    auto* source = go.AddComponent<AudioSource>();
    source->clip = test::ToneClip(1.0f);
    source->playOnCreate = true;
    // Setting the flag on an inactive object starts nothing; activation does.
    EXPECT_FALSE(source->IsPlaying());

    go.SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    Run(2);
    go.SetActive(false);  // disabling stops
    EXPECT_FALSE(source->IsPlaying());

    // Capturing starts here so that the single info line expected below can come only from the
    // refused Play.
    test::LogCapture log;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_EQ(log.Infos().size(), 1u);
    EXPECT_NE(log.Infos()[0].find("'Radio' cannot play"), std::string::npos) << log.Infos()[0];
}

TEST_F(AudioSourceTest, SetTimeJumpsWithinTheClip) {
    AudioSource& source = MakeSource(test::ToneClip(1.0f));
    source.SetTime(0.5f);  // stopped: nothing to jump
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    source.Play();
    source.SetTime(0.75f);
    EXPECT_FLOAT_EQ(source.Time(), 0.75f);
    // The seek mark stays on the voice until the next step has handled the jump.
    EXPECT_TRUE(source.Voices()[0].seek);
    Run(1);
    EXPECT_FALSE(source.Voices()[0].seek);
    // A time past the end is held just inside the clip, so the source is still playing until the
    // next frame carries it over the end.
    source.SetTime(5.0f);
    EXPECT_LT(source.Time(), 1.0f);
    Run(1);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace lantern
