// The small sound components: impacts by strength and by surface (from reported and from
// simulated collisions), sounds from lists and templates, random ambience, the moving-object
// sound and the game-wide source.

#include "engine/audio/audio_source.h"
#include "engine/physics/collision.h"
#include "game/audio/audio_ball.h"
#include "game/audio/audio_collision.h"
#include "game/audio/audio_list.h"
#include "game/audio/audio_list_prefab.h"
#include "game/audio/audio_random.h"
#include "game/audio/global_audio_source.h"
#include "game/audio/moving_audio.h"
#include "support/audio_fixture.h"

namespace stillhouse::test {
namespace {

// Checks the small sound components by what they leave on their audio source. Tests load a JSON
// scene, then either call a component directly with a made-up collision or a row index, or step
// the world and let physics, movement or elapsed time trigger the sound. The results are read back
// from the source as its voices, volume and playing state. Clips named in the scenes have to be
// written first, which the fixture's constructor does. The frame time, an eighth of a second, is
// exact in binary, so sums of frames carry no rounding error.
constexpr float kDt = 0.125f;

class SoundEffectsTest : public AudioFixture {
protected:
    SoundEffectsTest() {
        for (const char* clip : {"hard", "medium", "soft", "metal", "any", "a", "b", "c", "roll"}) {
            WriteClip(std::string("audio/") + clip, 0.5f);
        }
        // The loop has already written "roll" with 0.5; this call writes it again with 3.0, so it
        // has to stay after the loop.
        WriteClip("audio/roll", 3.0f);
    }

    lantern::AudioSource& Source(const char* name) { return Get<lantern::AudioSource>(name); }
    /// The clips of every voice sounding on a source, in order.
    std::vector<std::string> Voices(const char* name) {
        std::vector<std::string> out;
        // A voice without a clip still adds an empty string, so the list keeps one entry per voice
        // and a stray voice fails the comparison.
        for (const auto& v : Source(name).Voices()) out.push_back(v.clip ? v.clip->Name() : "");
        return out;
    }
    // Fills in just what the components under test react to: the AudioBall test varies the
    // impulse, the AudioCollision test the relative velocity and the object hit.
    static lantern::Collision Hit(lantern::Vector3 impulse, lantern::Vector3 velocity,
                                  lantern::GameObject* other = nullptr) {
        lantern::Collision c;
        c.impulse = impulse;
        c.relativeVelocity = velocity;
        c.gameObject = other;
        return c;
    }
};

TEST_F(SoundEffectsTest, AudioBallPlaysTheHardestRowTheImpulseReaches) {
    ASSERT_TRUE(Load(
        R"([{"name": "Ball", "components": [{"type": "Lantern.AudioSource"}, {"type": "AudioBall",
       "audioBallData": [{"forceCollision": 10, "clip": "audio/hard"},
                         {"forceCollision": 5, "clip": "audio/medium", "volumeClip": 0.5},
                         {"forceCollision": 1, "clip": "audio/soft"}]}]}])"));
    world->Step(kDt);
    auto& ball = Get<AudioBall>("Ball");
    ball.OnCollision(Hit({0, 0.5f, 0}, {}));
    EXPECT_TRUE(Voices("Ball").empty());
    // 7 reaches the rows for 5 and 1 but not the one for 10, so the medium row is the hardest that
    // qualifies.
    ball.OnCollision(Hit({0, 7, 0}, {}));
    EXPECT_EQ(Voices("Ball"), std::vector<std::string>{"medium"});
    // The row's volume is applied to the single voice, so overlapping impacts can differ in
    // loudness.
    EXPECT_FLOAT_EQ(Source("Ball").Voices()[0].volumeScale, 0.5f);
    ball.OnCollision(Hit({6, 8, 0}, {}));  // length 10: the hardest row, over the first sound
    EXPECT_EQ(Voices("Ball"), (std::vector<std::string>{"medium", "hard"}));
}

TEST_F(SoundEffectsTest, AudioCollisionPicksTheFirstRowForTheSurfaceAboveTheThreshold) {
    ASSERT_TRUE(Load(R"([
      {"name": "Box", "components": [{"type": "Lantern.AudioSource"}, {"type": "AudioCollision",
         "forceCollision": 2, "audioData": [{"tagSurface": "M", "clip": "audio/metal", "volumeClip": 0.7},
                                            {"tagSurface": "", "clip": "audio/any"}]}]},
      {"name": "Pipe", "tag": "M"},
      {"name": "Floor"}])"));
    world->Step(kDt);
    auto& box = Get<AudioCollision>("Box");
    // An empty tagSurface matches whatever was hit. Pipe, tagged M, fits both rows and gets the
    // first; Floor falls through to the second. A speed of exactly 2 stays silent while 2.01
    // sounds, so this threshold must be exceeded, whereas AudioBall's only has to be reached.
    struct Case {
        const char* surface;
        float speed;
        const char* clip;
    } cases[] = {
        {"Pipe", 3, "metal"}, {"Floor", 3, "any"}, {"Pipe", 2, ""}, {"Floor", 2.01f, "any"}};
    for (const Case& c : cases) {
        // Clears the voices of the previous case; otherwise the silent case would still see the
        // sound before it.
        Source("Box").Stop();
        // The impulse is zero and the velocity points down, so the sound must come from the length
        // of the relative velocity, not from a signed component.
        box.OnCollision(Hit({}, {0, -c.speed, 0}, Object(c.surface)));
        EXPECT_EQ(Voices("Box"),
                  c.clip[0] ? std::vector<std::string>{c.clip} : std::vector<std::string>{})
            << c.surface << " at " << c.speed;
    }
    // The last case in the loop played the "any" row, so the metal row is played once more before
    // its 0.7 is looked for on the source itself.
    box.OnCollision(Hit({}, {0, -3, 0}, Object("Pipe")));
    EXPECT_FLOAT_EQ(Source("Box").volume, 0.7f);
}

TEST_F(SoundEffectsTest, ADroppedBoxSoundsItsLandingThroughThePhysicsReports) {
    ASSERT_TRUE(Load(R"([
      {"name": "Floor", "tag": "M", "pos": [0, -0.5, 0],
       "components": [{"type": "Lantern.BoxCollider", "size": [10, 1, 10]}]},
      {"name": "Box", "pos": [0, 2, 0], "components": [
         {"type": "Lantern.BoxCollider"}, {"type": "Lantern.RigidBody", "mass": 1},
         {"type": "Lantern.AudioSource"},
         {"type": "AudioCollision", "forceCollision": 1,
          "audioData": [{"tagSurface": "M", "clip": "audio/metal"}, {"tagSurface": "", "clip": "audio/any"}]}]}])"));
    // Gives the fall at most one simulated second and stops at the first sound, so later contacts
    // cannot add voices to the list compared below.
    for (int i = 0; i < 60 && Voices("Box").empty(); ++i) world->Step(1.0f / 60.0f);
    EXPECT_EQ(Voices("Box"), std::vector<std::string>{"metal"});
}

TEST_F(SoundEffectsTest, AudioListPlaysOnlyRowsThatExist) {
    ASSERT_TRUE(Load(
        R"([{"name": "Radio", "components": [{"type": "Lantern.AudioSource"}, {"type": "AudioList",
       "audioData": [{"clip": "audio/a"}, {"clip": "audio/b", "volume": 0.25}]}]}])"));
    world->Step(kDt);
    auto& list = Get<AudioList>("Radio");
    // The two indices just outside the valid range of 0 to 1.
    for (int index : {-1, 2}) {
        list.PlayAudio(index);
        EXPECT_TRUE(Voices("Radio").empty()) << index;
    }
    list.PlayAudio(1);
    EXPECT_EQ(Voices("Radio"), std::vector<std::string>{"b"});
    EXPECT_FLOAT_EQ(Source("Radio").volume, 0.25f);
    list.PlayAudio(0);  // restarts the source with the other row
    EXPECT_EQ(Voices("Radio"), std::vector<std::string>{"a"});
    // The row for "a" names no volume and plays at 1, so the 0.25 of the row before does not
    // linger on the source.
    EXPECT_FLOAT_EQ(Source("Radio").volume, 1.0f);
}

TEST_F(SoundEffectsTest, AudioListPrefabPlaysEachRowOnAFreshCopy) {
    WriteFile(
        "templates/Speaker.json",
        R"({"template": {"name": "Speaker", "pos": [1, 2, 3], "components": [{"type": "Lantern.AudioSource"}]}})");
    ASSERT_TRUE(Load(R"([{"name": "Sounds", "components": [{"type": "AudioListPrefab",
       "audioPrefab": "templates/Speaker", "audioData": [{"clip": "audio/a"}, {"clip": "audio/c", "volume": 0.5}]}]}])"));
    world->Step(kDt);
    auto& sounds = Get<AudioListPrefab>("Sounds");
    // There is no row 2, so this call must leave no copy behind: the list below holds two entries,
    // in the order of the two valid calls.
    sounds.PlayAudio(2);
    sounds.PlayAudio(1);
    sounds.PlayAudio(0);
    std::vector<std::string> played;
    world->ForEachObject([&](lantern::GameObject& go) {
        if (go.Name() != "Speaker") return;
        auto* source = go.GetComponent<lantern::AudioSource>();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(go.GetTransform().Position(), lantern::Vector3(1, 2, 3));
        // The volume is cut to three characters, so "0.500000" becomes "0.5".
        played.push_back(source->clip->Name() + " " + std::to_string(source->volume).substr(0, 3));
    });
    EXPECT_EQ(played, (std::vector<std::string>{"c 0.5", "a 1.0"}));
}

TEST_F(SoundEffectsTest, AudioRandomPlaysAtOnceThenAfterRandomIntervals) {
    ASSERT_TRUE(
        Load(R"([{"id": "amb", "name": "Ambience", "components": [{"type": "Lantern.AudioSource"},
       {"type": "AudioRandom", "audioSource": "amb", "minInterval": 1, "maxInterval": 2,
        "audioClips": ["audio/a", "audio/b", "audio/c"]}]}])"));
    std::vector<double> starts;
    std::set<std::string> clips;
    // 200 frames are 25 s. With gaps of at most 2.125 s that leaves room for at least 12 starts,
    // above the 10 required below.
    for (int frame = 0; frame < 200; ++frame) {
        world->Step(kDt);
        auto& source = Source("Ambience");
        if (source.IsPlaying()) {
            starts.push_back(world->GetTime().GameTime());
            clips.insert(source.clip->Name());
            // Stopping at once makes the next playing frame a new start; a clip left running would
            // be counted again in the following frames.
            source.Stop();
        }
    }
    ASSERT_GE(starts.size(), 10u);
    EXPECT_DOUBLE_EQ(starts[0], kDt);  // the first frame
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 1.0 - 1e-9);
        // A start can only be seen on a frame, so an interval that runs out between two frames may
        // appear up to one frame longer.
        EXPECT_LE(starts[i] - starts[i - 1], 2.0 + kDt);
    }
    EXPECT_EQ(clips.size(), 3u);
}

TEST_F(SoundEffectsTest, MovingAudioFadesWhenTheObjectRestsAndStartsAgainAtFullVolume) {
    ASSERT_TRUE(Load(R"([{"name": "Cart", "components": [
       {"type": "Lantern.AudioSource", "clip": "audio/roll", "loop": true, "volume": 0.5}, {"type": "MovingAudio"}]}])"));
    world->Step(kDt);
    auto& cart = *Object("Cart");
    auto& source = Source("Cart");
    // Each frame moves the cart 0.05 units, well above the 0.01 that counts as resting, and does
    // so before the step so that the step sees the change.
    auto move = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            cart.GetTransform().SetPosition(cart.GetTransform().Position() +
                                            lantern::Vector3(0.05f, 0, 0));
            world->Step(kDt);
        }
    };
    move(2);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
    world->Step(kDt);  // at rest: down by the frame time
    EXPECT_FLOAT_EQ(source.volume, 0.375f);
    // Two more frames of rest bring the volume to 0.25 and then 0.125, still above zero, so the
    // source must keep playing.
    world->Step(kDt);
    world->Step(kDt);
    EXPECT_TRUE(source.IsPlaying());
    world->Step(kDt);  // 0.5 s of rest: silent, stopped, its volume restored
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
    move(1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
    // Below 0.01 units a frame counts as resting.
    cart.GetTransform().SetPosition(cart.GetTransform().Position() +
                                    lantern::Vector3(0.009f, 0, 0));
    world->Step(kDt);
    EXPECT_FLOAT_EQ(source.volume, 0.375f);
}

TEST_F(SoundEffectsTest, TheLatestGlobalAudioSourceWinsAndReadsAsNoneOnceDestroyed) {
    ASSERT_TRUE(Load(R"([
      {"name": "First", "components": [{"type": "Lantern.AudioSource"}, {"type": "Ferrowin.Audio.GlobalAudioSource"}]},
      {"name": "Second", "components": [{"type": "Lantern.AudioSource"}, {"type": "Ferrowin.Audio.GlobalAudioSource"}]}])"));
    // No step has run since loading, so the sources register during the load itself, and the later
    // object in the scene replaces the earlier.
    EXPECT_EQ(Ferrowin::Audio::GlobalAudioSource::Instance.Get(), &Source("Second"));
    world->Destroy(Object("Second"));
    world->Step(kDt);
    // First still exists, but the shared instance does not fall back to it.
    EXPECT_FALSE(Ferrowin::Audio::GlobalAudioSource::Instance);
}

}  // namespace
}  // namespace stillhouse::test
