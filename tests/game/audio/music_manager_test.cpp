// The music manager's five fades: fixed start volumes, ramp and run lengths on game time,
// their final actions, how they cancel one another, a paused game and a long frame.

#include "game/audio/music_manager.h"

#include "engine/audio/audio_source.h"
#include "support/audio_fixture.h"

namespace stillhouse::test {
namespace {

// Calls the music manager's operations and compares source volume and playback with the expected
// curve. Call runs an operation inside a frame, in which a fade writes its start volume; after n
// more frames it has written the level for n times 0.25 s. A fade has a ramp, which may end early
// and hold, and a run, at whose end the final volume is set and, for suspense, the source stops.
// Starting playback is left to the Start operations or to the test itself.
constexpr float kDt = 0.25f;
constexpr float kTolerance = 1e-5f;

// The tracks loop, so a source that is found stopped was stopped by a call and not by reaching the
// end of its clip.
constexpr const char* kScene = R"([
  {"id": "menu", "name": "Menu", "components": [{"type": "Lantern.AudioSource", "clip": "audio/loop", "loop": true}]},
  {"id": "ambient", "name": "Ambient", "components": [{"type": "Lantern.AudioSource", "clip": "audio/loop", "loop": true}]},
  {"id": "suspense", "name": "Suspense", "components": [{"type": "Lantern.AudioSource", "clip": "audio/loop", "loop": true}]},
  {"name": "Music", "components": [{"type": "MusicManager", "menuMusicSource": "menu",
     "ambientMusicSource": "ambient", "suspenseMusicSource": "suspense"}]}
])";

class MusicManagerTest : public AudioFixture {
protected:
    MusicManagerTest() {
        WriteClip("audio/loop", 10.0f);
        EXPECT_TRUE(Load(kScene));
        world->Step(kDt);
    }

    MusicManager& Music() { return Get<MusicManager>("Music"); }
    lantern::AudioSource& Source(const char* name) { return Get<lantern::AudioSource>(name); }
    void Call(void (MusicManager::*operation)()) {
        InFrame([this, operation] { (Music().*operation)(); }, kDt);
    }
};

TEST_F(MusicManagerTest, EachFadeStartsAtItsOwnVolumeRampsHoldsAndEnds) {
    // ramp is the time to the end volume, run the time to the final action. The ambient fade-in is
    // at 0.2 after 2 s but runs for 3; the suspense fade-out is silent after 2 s and stops its
    // source at 3.
    struct Case {
        const char* name;
        void (MusicManager::*operation)();
        const char* source;
        float start, end, ramp, run;
        bool stops;
    } cases[] = {
        {"ambient fade-in", &MusicManager::FadeInAmbinetMusic, "Ambient", 0, 0.2f, 2, 3, false},
        {"ambient fade-out", &MusicManager::FadeOutAmbinetMusic, "Ambient", 0.2f, 0, 1, 1, false},
        {"suspense fade-out", &MusicManager::FadeOutSuspenseMusic, "Suspense", 0.2f, 0, 2, 3, true},
        {"menu fade-in", &MusicManager::FadeInMenuMusic, "Menu", 0, 0.2f, 2, 2, false},
        {"menu fade-out", &MusicManager::FadeOutMenuMusic, "Menu", 0.2f, 0, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lantern::AudioSource& source = Source(c.source);
        // Played here because a fade does not start the source, and IsPlaying below has to tell a
        // stop from a source that was off all along.
        source.Play();
        source.volume = 0.05f;  // whatever the track was at, the fade starts at its own volume
        Call(c.operation);
        EXPECT_NEAR(source.volume, c.start, kTolerance);
        // A run of 3 s gives 12 frames. The two extra ones show that the end state holds, and the
        // fade is over before the next case uses the same world.
        const int frames = static_cast<int>(c.run / kDt);
        for (int n = 1; n <= frames + 2; ++n) {
            world->Step(kDt);
            const float t = n * kDt;
            // For the ambient fade-in at t = 1 s this is 0 + 0.2 * min(1 / 2, 1) = 0.1; at 2.5 s
            // the min holds it at 0.2.
            const float expected =
                t < c.run ? c.start + (c.end - c.start) * std::min(t / c.ramp, 1.0f) : c.end;
            EXPECT_NEAR(source.volume, expected, kTolerance) << "at " << t << " s";
            EXPECT_EQ(source.IsPlaying(), !(c.stops && t >= c.run)) << "at " << t << " s";
        }
        source.Stop();
    }
}

TEST_F(MusicManagerTest, FadesNeverStartPlayback) {
    Call(&MusicManager::FadeInMenuMusic);
    Run(1.0, kDt);
    EXPECT_NEAR(Source("Menu").volume, 0.1f, kTolerance);
    EXPECT_FALSE(Source("Menu").IsPlaying());
    Call(&MusicManager::FadeInAmbinetMusic);
    Run(3.0, kDt);
    EXPECT_NEAR(Source("Ambient").volume, 0.2f, kTolerance);
    EXPECT_FALSE(Source("Ambient").IsPlaying());
}

TEST_F(MusicManagerTest, AmbientFadeInStopsAHalfWayFadeOut) {
    Call(&MusicManager::StartAmbinetMusic);
    Call(&MusicManager::FadeOutAmbinetMusic);
    Run(0.5, kDt);
    EXPECT_NEAR(Source("Ambient").volume, 0.1f, kTolerance);
    // The fade-in does not go on from 0.1 but drops to its own start volume of 0.
    Call(&MusicManager::FadeInAmbinetMusic);
    EXPECT_NEAR(Source("Ambient").volume, 0.0f, kTolerance);
    Run(1.0, kDt);  // past the fade-out's end: it would have set 0
    EXPECT_NEAR(Source("Ambient").volume, 0.1f, kTolerance);
    Run(1.0, kDt);
    EXPECT_NEAR(Source("Ambient").volume, 0.2f, kTolerance);
}

TEST_F(MusicManagerTest, AChaseCancelsTheSuspenseFadeOutAndRestartsTheTrack) {
    Call(&MusicManager::StartSuspenseMusic);
    Run(2.0, kDt);
    Call(&MusicManager::FadeOutSuspenseMusic);
    // The next Call adds its own frame, so the restart falls 1 s into the 3 s fade-out.
    Run(1.0 - kDt, kDt);
    Call(&MusicManager::StartSuspenseMusic);
    EXPECT_NEAR(Source("Suspense").volume, 0.2f, kTolerance);
    EXPECT_FLOAT_EQ(Source("Suspense").Time(), 0.0f);  // from its start
    // Runs past the moment, 2 s from here, when the cancelled fade-out would have stopped the
    // source.
    Run(4.0, kDt);
    EXPECT_TRUE(Source("Suspense").IsPlaying());
    EXPECT_NEAR(Source("Suspense").volume, 0.2f, kTolerance);
}

TEST_F(MusicManagerTest, ChaseStartAndSearchEndAsHeard) {
    Call(&MusicManager::StartAmbinetMusic);
    Run(1.0, kDt);
    InFrame(
        [&] {
            Music().StartSuspenseMusic();
            Music().FadeOutAmbinetMusic();
        },
        kDt);
    EXPECT_NEAR(Source("Suspense").volume, 0.2f, kTolerance);
    EXPECT_TRUE(Source("Suspense").IsPlaying());
    EXPECT_NEAR(Source("Ambient").volume, 0.2f, kTolerance);
    Run(0.5, kDt);
    EXPECT_NEAR(Source("Ambient").volume, 0.1f, kTolerance);
    Run(0.5, kDt);
    EXPECT_NEAR(Source("Ambient").volume, 0.0f, kTolerance);
    EXPECT_TRUE(Source("Ambient").IsPlaying());  // silent, still playing

    InFrame(
        [&] {
            Music().FadeOutSuspenseMusic();
            Music().FadeInAmbinetMusic();
        },
        kDt);
    // The suspense ramp has ended but its run has a second to go, so the source is silent and
    // still playing until then.
    Run(2.0, kDt);
    EXPECT_NEAR(Source("Suspense").volume, 0.0f, kTolerance);
    EXPECT_NEAR(Source("Ambient").volume, 0.2f, kTolerance);
    EXPECT_TRUE(Source("Suspense").IsPlaying());
    Run(1.0, kDt);
    EXPECT_FALSE(Source("Suspense").IsPlaying());
    EXPECT_TRUE(Source("Ambient").IsPlaying());
}

TEST_F(MusicManagerTest, APausedGameHoldsTheFade) {
    Call(&MusicManager::FadeInAmbinetMusic);
    Run(0.5, kDt);
    EXPECT_NEAR(Source("Ambient").volume, 0.05f, kTolerance);
    world->GetTime().SetTimeScale(0);
    // A fade writes the time of the frames before the present one: the first paused frame
    // still writes the last running frame's share.
    world->Step(kDt);
    EXPECT_NEAR(Source("Ambient").volume, 0.075f, kTolerance);
    Run(5.0, kDt);
    EXPECT_NEAR(Source("Ambient").volume, 0.075f, kTolerance);
    world->GetTime().SetTimeScale(1);
    // The first of these six frames writes the level for 0.75 s again, as the paused frame before
    // it added nothing; the sixth writes it for 0.75 + 5 * 0.25 = 2 s, the end of the ramp.
    Run(1.5, kDt);
    EXPECT_NEAR(Source("Ambient").volume, 0.2f, kTolerance);
}

TEST_F(MusicManagerTest, AFrameLongerThanTheRunEndsTheFadeAfterIt) {
    // The engine caps one frame at a third of a second before the time scale applies: a time
    // scale of 6 makes the frame 1.5 s of game time.
    Call(&MusicManager::StartAmbinetMusic);
    Call(&MusicManager::FadeOutAmbinetMusic);
    world->GetTime().SetTimeScale(6);
    world->Step(kDt);
    ASSERT_FLOAT_EQ(world->GetTime().DeltaTime(), 1.5f);
    EXPECT_NEAR(Source("Ambient").volume, 0.15f, kTolerance);  // written at t = 0.25 s
    world->GetTime().SetTimeScale(1);
    // The fade now sees 0.25 + 1.5 = 1.75 s, beyond its 1 s run, and sets its end volume of 0.
    world->Step(kDt);
    EXPECT_NEAR(Source("Ambient").volume, 0.0f, kTolerance);
    Call(&MusicManager::FadeInAmbinetMusic);  // nothing of the fade-out is left to fight it
    Run(1.0, kDt);
    EXPECT_NEAR(Source("Ambient").volume, 0.1f, kTolerance);
}

TEST_F(MusicManagerTest, AMissingSourceFailsOnlyTheOperationsThatNeedIt) {
    ASSERT_TRUE(Load(R"([
      {"id": "ambient", "name": "Ambient", "components": [{"type": "Lantern.AudioSource", "clip": "audio/loop"}]},
      {"name": "Music", "components": [{"type": "MusicManager", "ambientMusicSource": "ambient"}]}])"));
    world->Step(kDt);
    lantern::test::LogCapture log;
    Music().FadeInMenuMusic();
    Music().StartAmbinetMusic();
    // The whole list is compared, so StartAmbinetMusic must add no error over the unset suspense
    // source. The capture began after the load, which keeps messages from loading out of it.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "[MusicManager.FadeInMenuMusic] 'Music' has no menuMusicSource"});
    EXPECT_TRUE(Source("Ambient").IsPlaying());
}

}  // namespace
}  // namespace stillhouse::test
