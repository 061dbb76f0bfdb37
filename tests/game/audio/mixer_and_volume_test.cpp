// Mixer parameter ramps and the two-level volume ramp.

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "game/audio/change_volume.h"
#include "game/audio/mixer_audio.h"
#include "support/audio_fixture.h"

namespace stillhouse::test {
namespace {

// Steps mixer parameters and source volumes through timed ramps and compares them with values
// worked out by hand. The fixture loads one scene for the tests; SetAudioData is then called
// inside a frame, so that frame already counts as the first 0.25 s and later runs are one frame
// shorter. ChangeVolume is called between frames and counts from the next one. Frames of 0.25 s
// are exact in binary, so their sums carry no rounding.
constexpr float kDt = 0.25f;
constexpr float kTolerance = 1e-4f;

constexpr const char* kMixer = R"({"type": "Lantern.AudioMixer",
  "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, {"name": "Effects", "parent": "Master"}],
  "parameters": [{"name": "Master", "group": "Master", "value": 0},
                 {"name": "Music", "group": "Music", "value": -20},
                 {"name": "Effects", "group": "Effects", "value": 0},
                 {"name": "Cutoff", "value": 0, "min": 0, "max": 20000}]})";

// changeSpeed is the ramp's length in seconds, with 0 and negative values running over 1 s. Two
// sets share the name "Room" to show that both run, and "Missing", which the mixer lacks, sits
// before "Effects" to show that an unknown parameter does not end the list.
constexpr const char* kScene = R"([
  {"name": "Snapshots", "components": [{"type": "MixerAudio", "audioMixer": "audio_mixer", "audioData": [
     {"name": "Room", "mixerGroup": [{"exposedParameters": "Music", "changeSpeed": 2, "valueParameters": 0},
                                     {"exposedParameters": "Missing", "changeSpeed": 1, "valueParameters": 5},
                                     {"exposedParameters": "Effects", "changeSpeed": 0, "valueParameters": -10}]},
     {"name": "Room", "mixerGroup": [{"exposedParameters": "Master", "changeSpeed": -3, "valueParameters": -4}]},
     {"name": "Cutscene", "mixerGroup": [{"exposedParameters": "Cutoff", "changeSpeed": 5, "valueParameters": 10000}]}
  ]}]},
  {"id": "hum", "name": "Hum", "components": [{"type": "Lantern.AudioSource", "volume": 0}]},
  {"name": "Fader", "components": [{"type": "ChangeVolume", "Audio": "hum", "MinVolume": 0, "MaxVolume": 1,
     "TimeToChange": 0.2}]},
  {"id": "half", "name": "Half", "components": [{"type": "Lantern.AudioSource", "volume": 0.5}]},
  {"name": "Half Fader", "components": [{"type": "ChangeVolume", "Audio": "half", "MinVolume": 0,
     "MaxVolume": 1, "TimeToChange": 0.2}]}
])";

class MixerTest : public AudioFixture {
protected:
    MixerTest() {
        WriteFile("audio_mixer.json", kMixer);
        // EXPECT, because ASSERT returns from the function with a value and a constructor does not
        // allow that.
        EXPECT_TRUE(Load(kScene));
        world->Step(kDt);
    }

    float Parameter(const char* name) {
        float value = 0;
        EXPECT_TRUE(lantern::AudioSystem::Of(*world)->Mixer()->Get(name, value)) << name;
        return value;
    }
    void SetAudioData(const std::string& name) {
        InFrame([this, name] { Get<MixerAudio>("Snapshots").SetAudioData(name); }, kDt);
    }
};

TEST_F(MixerTest, EveryParameterOfEverySetOfTheNameRampsOverItsOwnTime) {
    SetAudioData("Room");  // the call's own frame is the ramps' first 0.25 s
    EXPECT_NEAR(Parameter("Music"), -17.5f, kTolerance);   // 10 per second
    EXPECT_NEAR(Parameter("Effects"), -2.5f, kTolerance);  // changeSpeed 0: over 1 s
    EXPECT_NEAR(Parameter("Master"), -1.0f, kTolerance);   // changeSpeed -3, second set: over 1 s
    // One second in all: Effects and Master are done, while Music has covered 10 of its 20.
    Run(0.75, kDt);
    EXPECT_NEAR(Parameter("Effects"), -10.0f, kTolerance);
    EXPECT_NEAR(Parameter("Master"), -4.0f, kTolerance);
    EXPECT_NEAR(Parameter("Music"), -10.0f, kTolerance);
    Run(1.0, kDt);
    EXPECT_NEAR(Parameter("Music"), 0.0f, kTolerance);
    Run(1.0, kDt);
    EXPECT_NEAR(Parameter("Music"), 0.0f, kTolerance);
}

TEST_F(MixerTest, ARampLongerThanThreeSecondsStopsPartWay) {
    SetAudioData("Cutscene");  // 0 → 10000 over 5 s: 2000 per second
    Run(2.5, kDt);
    // 2.75 s at 2000 per second gives 5500. Floats of this size are about 0.0005 apart, so
    // kTolerance would be finer than one step.
    EXPECT_NEAR(Parameter("Cutoff"), 5500.0f, 0.01f);
    world->Step(kDt);  // 3 s with the call's own frame
    EXPECT_NEAR(Parameter("Cutoff"), 6000.0f, 0.01f);
    Run(3.0, kDt);
    EXPECT_NEAR(Parameter("Cutoff"), 6000.0f, 0.01f);  // three fifths of the way, for good
}

TEST_F(MixerTest, RampsHoldWhileTheGameIsPaused) {
    SetAudioData("Room");
    world->GetTime().SetTimeScale(0);
    Run(4.0, kDt);  // the 3 s limit counts game time too
    EXPECT_NEAR(Parameter("Music"), -17.5f, kTolerance);
    world->GetTime().SetTimeScale(1);
    // With the 0.25 s from before the pause this completes the 2 s ramp, so the pause used up none
    // of it.
    Run(1.75, kDt);
    EXPECT_NEAR(Parameter("Music"), 0.0f, kTolerance);
}

TEST_F(MixerTest, AnUnknownNameChangesNothing) {
    // The sets are called "Room"; a name has to match in case as well.
    SetAudioData("room");
    Run(1.0, kDt);
    EXPECT_FLOAT_EQ(Parameter("Music"), -20.0f);
    EXPECT_FLOAT_EQ(Parameter("Master"), 0.0f);
}

TEST_F(MixerTest, ChangeVolumeRampsBetweenItsLevelsOnRequest) {
    constexpr float dt = 0.05f;
    auto& hum = Get<lantern::AudioSource>("Hum");
    auto& fader = Get<ChangeVolume>("Fader");
    EXPECT_EQ(fader.VolumeState, ChangeVolume::State::Min);
    Run(1.0, dt);
    EXPECT_FLOAT_EQ(hum.volume, 0.0f);  // silent until asked
    fader.SetMax();
    // A full swing takes 0.2 s, so a 0.05 s frame moves the volume by 0.25 and three frames reach
    // 0.75.
    Run(0.15, dt);
    EXPECT_NEAR(hum.volume, 0.75f, kTolerance);
    world->Step(dt);
    EXPECT_FLOAT_EQ(hum.volume, 1.0f);  // after 0.2 s, and no further
    Run(0.5, dt);
    EXPECT_FLOAT_EQ(hum.volume, 1.0f);
    fader.Change();
    Run(0.1, dt);
    EXPECT_NEAR(hum.volume, 0.5f, kTolerance);
    Run(0.1, dt);
    EXPECT_FLOAT_EQ(hum.volume, 0.0f);

    // A source that starts at neither level heads for the high one.
    EXPECT_EQ(Get<ChangeVolume>("Half Fader").VolumeState, ChangeVolume::State::Max);
    // The steps above total well over 0.2 s, long enough to climb from 0.5 to 1.
    EXPECT_FLOAT_EQ(Get<lantern::AudioSource>("Half").volume, 1.0f);
}

}  // namespace
}  // namespace stillhouse::test
