// The reactions beside an interactable: movements sampled frame by frame, sounds on the
// object's and the game-wide source, designer events, and the hover material.

#include <gmock/gmock.h>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/global_audio_source.h"
#include "game/interactions/animation_interaction.h"
#include "game/interactions/audio_interaction.h"
#include "game/interactions/hover_highlight.h"
#include "interaction_fixture.h"

namespace stillhouse::test {
namespace {

using Ferrowin::Interactions::Animations::AnimationInteraction;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks how the components beside an Interactable react when it is used, locked, unlocked, paused
// or loaded open. The animation tests step 0.1 s at a time and compare the door's angle and height
// with the clips' linear motion, 90 degrees and 1 m per second. The sound tests list the voices on
// the door's own source and on the game-wide one, and read designer events back from the log. Uses
// are made inside a frame through the fixture, so the first sample of a movement is already there
// when the call returns.
constexpr float kDt = 0.1f;

class AnimationTest : public InteractionFixture {
protected:
    /// "Door": an Interactable of `interactable` fields, an Animation whose default clip is
    /// "anim/Open" (also "anim/Rattle" by name), an AnimationInteraction of `animation` fields.
    bool LoadDoor(const std::string& interactable, const std::string& animation) {
        // Both arguments are spliced in right behind a component's type, so each is either empty
        // or starts with a comma.
        return Load(R"([{"name": "Door", "components": [
            {"type": "Ferrowin.Interactions.Interactable")" +
                    interactable + R"(},
            {"type": "Lantern.Animation", "clip": "anim/Open", "clips": ["anim/Open", "anim/Rattle"]},
            {"type": "Ferrowin.Interactions.Animations.AnimationInteraction")" +
                    animation + "}]}]");
    }
    float Yaw() { return Object("Door")->GetTransform().LocalEulerAngles().y; }
    float Lift() { return Object("Door")->GetTransform().LocalPosition().y; }
    // These are the movement events of the AnimationInteraction, not the Interactable's own. Call
    // it after loading, since it subscribes to the loaded door.
    void RecordMovements() {
        auto& a = Get<AnimationInteraction>("Door");
        a.OnOpenBegin.Add([this] { events.push_back("OpenBegin"); });
        a.OnOpenEnd.Add([this] { events.push_back("OpenEnd"); });
        a.OnCloseBegin.Add([this] { events.push_back("CloseBegin"); });
        a.OnCloseEnd.Add([this] { events.push_back("CloseEnd"); });
    }
};

TEST_F(AnimationTest, WithNoNamesTheDefaultClipOpensForwardAndClosesBackwards) {
    ASSERT_TRUE(LoadDoor("", ""));
    RecordMovements();
    Use("Door", kDt);  // first sample at once: 0.1 s in
    EXPECT_NEAR(Yaw(), 9, 0.01);
    // The door refuses further uses from the first frame of a movement until its end.
    EXPECT_FALSE(Door("Door").IsInteractable());
    Run(0.5, kDt);
    // 0.1 s from the use plus 0.5 s makes 0.6 s, and 0.6 * 90 = 54 degrees.
    EXPECT_NEAR(Yaw(), 54, 0.01);
    Run(0.5, kDt);
    // By now 1.1 s have passed; the pose stops at the clip's end and does not run past 90.
    EXPECT_NEAR(Yaw(), 90, 0.01);
    EXPECT_TRUE(Door("Door").IsInteractable());
    Use("Door", kDt);
    // Closing plays the same clip from its end: after 0.1 s it stands at 0.9 s, which is 81
    // degrees.
    EXPECT_NEAR(Yaw(), 81, 0.01);
    Run(1, kDt);
    EXPECT_NEAR(Yaw(), 0, 0.01);
    EXPECT_THAT(events, ElementsAre("OpenBegin", "OpenEnd", "CloseBegin", "CloseEnd"));
}

TEST_F(AnimationTest, ADoorUsedFromBothSidesSwingsAwayFromTheViewerAndClosesTheWayItOpened) {
    // "Open" turns it +90 (its -z side swings out); "Back" turns it -90 the other way.
    WriteFile("anim/Back.json", R"({"length": 1, "tracks": [{"path": "",
        "rotation": [[0, 0, 0, 0], [1, 0, -90, 0]]}]})");
    // The scene tags its eye "MainCamera", so the project has to declare that tag.
    WriteFile("project.json", R"({"scenes": ["Test"], "tags": ["Untagged", "MainCamera"]})");
    ASSERT_TRUE(Load(R"([
        {"name": "Eye", "tag": "MainCamera", "pos": [0.5, 1.6, -1.5], "components": [{"type": "Lantern.Camera"}]},
        {"name": "Door", "components": [
          {"type": "Ferrowin.Interactions.Interactable"},
          {"type": "Lantern.Animation", "clip": "anim/Open", "clips": ["anim/Open", "anim/Back"]},
          {"type": "Ferrowin.Interactions.Animations.AnimationInteraction", "_animationOpen": "Open",
           "_animationOpenAway": "Back"}]}])"));
    lantern::Transform& eye = Object("Eye")->GetTransform();
    // The angle is read in the range 0 to 360, so a swing to -90 comes back as 270. Taking off 360
    // restores the sign.
    const auto signedYaw = [this] {
        const float y = Yaw();
        return y > 180 ? y - 360 : y;
    };
    struct Case {
        float eyeZ;
        float openYaw;
    };
    // On its -z side, where "Open" would swing: "Back". On its +z side: "Open".
    for (const Case& c : {Case{-1.5f, -90}, Case{1.5f, 90}}) {
        SCOPED_TRACE(c.eyeZ);
        eye.SetPosition({0.5f, 1.6f, c.eyeZ});
        Use("Door", kDt);
        // Runs past the one-second clip, because a use during the movement would be ignored.
        Run(1.2, kDt);
        EXPECT_NEAR(signedYaw(), c.openYaw, 0.01);
        // The viewer crosses to the other side; it still closes the way it opened.
        eye.SetPosition({0.5f, 1.6f, -c.eyeZ});
        Use("Door", kDt);
        // The first closing sample is nine tenths of the opening angle, for example -81 after a
        // swing to -90. Choosing the clip anew from the viewer's present side would give the
        // opposite sign.
        EXPECT_NEAR(signedYaw(), c.openYaw * 0.9f, 0.01);
        Run(1.2, kDt);
        EXPECT_NEAR(signedYaw(), 0, 0.01);
    }
}

TEST_F(AnimationTest, InteractIsIgnoredWhileAMovementRunsAndTheEndComesOnce) {
    ASSERT_TRUE(LoadDoor("", R"(, "_animationOpen": "Open")"));
    RecordMovements();
    Use("Door", kDt);
    // Each of these calls also advances the clip by 0.1 s. If a single one were accepted, the door
    // would count as closed or a CloseBegin would come too early.
    for (int i = 0; i < 5; ++i) Use("Door", kDt);  // 0.6 s into the movement
    EXPECT_TRUE(Door("Door").IsOpened());
    Run(0.5, kDt);
    Use("Door", kDt);  // the movement has ended: this closes
    EXPECT_FALSE(Door("Door").IsOpened());
    // The list ends with CloseBegin because the test stops in the first frame of the closing
    // movement.
    EXPECT_THAT(events, ElementsAre("OpenBegin", "OpenEnd", "CloseBegin"));
}

TEST_F(AnimationTest, ALockedTryPlaysTheLockedClipAndAnUnlockThatOpensPlaysBothClips) {
    ASSERT_TRUE(Load(R"([
        {"id": "other", "name": "Other", "components": [{"type": "Ferrowin.Interactions.Interactable"}]},
        {"name": "Door", "components": [
          {"type": "Ferrowin.Interactions.Interactable", "_lockedAtStart": true, "_openAfterUnlocking": true,
           "_requiredInteractionsToUnlock": [{"Target": "other"}]},
          {"type": "Lantern.Animation", "clip": "anim/Open", "clips": ["anim/Open", "anim/Rattle"]},
          {"type": "Ferrowin.Interactions.Animations.AnimationInteraction", "_animationOpen": "Open",
           "_animationLocked": "Rattle", "_animationUnlock": "Rattle"}]}])"));
    Use("Door", kDt);
    // The rattle clip rises 0.5 m in 0.5 s, so the first 0.1 s lifts the door by 0.1 m. The angle
    // stays 0, since a locked try must not start the opening clip.
    EXPECT_NEAR(Lift(), 0.1, 0.01);
    EXPECT_NEAR(Yaw(), 0, 0.01);
    Run(1, kDt);
    // The clip lasts half a second and the door then stays at its last pose; nothing moves it
    // back.
    EXPECT_NEAR(Lift(), 0.5, 0.01);
    // Takes away the lift left by the locked try, so the height measured next belongs to the
    // unlock clip.
    Object("Door")->GetTransform().SetLocalPosition({0, 0, 0});
    // Using the other object meets the door's only requirement. The door unlocks and opens without
    // being used itself, both within this frame.
    InFrame([this] { Door("Other").Interact(); }, kDt);  // unlocks and opens the door
    EXPECT_TRUE(Door("Door").IsOpened());
    EXPECT_NEAR(Lift(), 0.1, 0.01);  // both clips pose the object in the same frame
    EXPECT_NEAR(Yaw(), 9, 0.01);
}

TEST_F(AnimationTest, AMovementHoldsWhileTheGameIsPaused) {
    ASSERT_TRUE(LoadDoor("", ""));
    Use("Door", kDt);
    world->GetTime().SetTimeScale(0);
    // Two seconds of frames at time scale 0 would be enough to finish the clip twice, yet the door
    // must stay at the 9 degrees of its first sample.
    Run(2, kDt);
    EXPECT_NEAR(Yaw(), 9, 0.01);
    world->GetTime().SetTimeScale(1);
    // The movement goes on from where it was held: 0.1 s before the pause and 1 s now reach the
    // end of the clip.
    Run(1, kDt);
    EXPECT_NEAR(Yaw(), 90, 0.01);
}

TEST_F(AnimationTest, AnOpenObjectIsPosedOpenAtCreationWithoutAnyMovement) {
    ASSERT_TRUE(LoadDoor(R"(, "_openAtStart": true)", ""));
    RecordMovements();
    // Measured before this test runs any frame, so the open pose has to be in place as soon as the
    // scene is loaded.
    EXPECT_NEAR(Yaw(), 90, 0.01);
    Run(1, kDt);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_TRUE(Door("Door").IsInteractable());
}

TEST_F(AnimationTest, ListedBeforeItsInteractableItStillPosesTheStartState) {
    // Here the reaction is listed ahead of the Interactable it depends on. It still has to find
    // the open state and subscribe, whichever of the two is created first.
    ASSERT_TRUE(Load(R"([{"name": "Door", "components": [
        {"type": "Lantern.Animation", "clip": "anim/Open", "clips": ["anim/Open"]},
        {"type": "Ferrowin.Interactions.Animations.AnimationInteraction"},
        {"type": "Ferrowin.Interactions.Interactable", "_openAtStart": true}]}])"));
    EXPECT_NEAR(Yaw(), 90, 0.01);
    Use("Door", kDt);  // and it listens: closes
    Run(1, kDt);
    EXPECT_NEAR(Yaw(), 0, 0.01);
}

TEST_F(AnimationTest, AnUnknownClipNameIsReportedOnceAndTheDefaultClipMoves) {
    // The wrong name is reported from OnCreate, so the capture starts before the load.
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadDoor("", R"(, "_animationOpen": "Opne")"));
    EXPECT_THAT(log.Errors(),
                ElementsAre("[AnimationInteraction.OnCreate] 'Door': the animation has no clip "
                            "named 'Opne'; its default clip moves instead"));
    Use("Door", kDt);
    Run(1, kDt);
    EXPECT_NEAR(Yaw(), 90, 0.01);
    // The use above fell back to the default clip without adding a second report.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(AnimationTest, DeactivatingDuringAMovementDoesNotLeaveTheObjectUnusable) {
    ASSERT_TRUE(LoadDoor("", ""));
    Use("Door", kDt);
    // The door is switched off about 0.1 s into a one-second movement, so the end of that movement
    // never arrives in the normal way. The call itself comes from the fixture's separate frame
    // object and works while the door is inactive.
    InFrame([this] { Object("Door")->SetActive(false); }, kDt);
    InFrame([this] { Object("Door")->SetActive(true); }, kDt);
    // Being unusable during a movement must not survive the interruption, or the door could never
    // be used again.
    EXPECT_TRUE(Door("Door").IsInteractable());
    Use("Door", kDt);
    // The door still counts as open after the interruption, so this use closes it.
    EXPECT_FALSE(Door("Door").IsOpened());
}

class SoundTest : public InteractionFixture {
protected:
    SoundTest() {
        // Half a second is longer than the frames the tests run between a use and a look at the
        // voices, so a sound that is missing was cut or never started.
        for (const char* clip : {"open", "close", "locked", "unlock", "interact"}) {
            WriteClip(std::string("audio/") + clip, 0.5f);
        }
    }
    // The designer events log through a separate object named "Log", which gives their lines the
    // prefix "Log: ". The door has no animation component, so no movement decides when it is open.
    bool LoadDoor(const std::string& interactable) {
        return Load(R"([
            {"name": "Global", "components": [{"type": "Lantern.AudioSource"},
                                              {"type": "Ferrowin.Audio.GlobalAudioSource"}]},
            {"id": "other", "name": "Other", "components": [{"type": "Ferrowin.Interactions.Interactable"}]},
            {"name": "Door", "components": [
              {"type": "Ferrowin.Interactions.Interactable")" +
                    interactable + R"(},
              {"type": "Lantern.AudioSource"},
              {"type": "Ferrowin.Interactions.Audio.AudioInteraction", "_audioInteract": "audio/interact",
               "_audioOpen": "audio/open", "_audioClose": "audio/close", "_audioLocked": "audio/locked",
               "_audioUnlock": "audio/unlock"},
              {"type": "Ferrowin.Interactions.EventInteraction",
               "onOpenBeginEvent": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "open begin"}],
               "onOpenEndEvent": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "open end"}],
               "onCloseBeginEvent": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "close begin"}],
               "onLockedEvent": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "locked"}],
               "onUnlockEvent": [{"target": "log", "component": "Lantern.DebugLog", "call": "Log", "arg": "unlock"}]}]},
            {"id": "log", "name": "Log", "components": [{"type": "Lantern.DebugLog"}]}])");
    }
    // Gives the clip names in the order of the source's voices, with an empty string for a voice
    // that has no clip.
    std::vector<std::string> Voices(const char* name) {
        std::vector<std::string> out;
        for (const auto& v : Get<lantern::AudioSource>(name).Voices())
            out.push_back(v.clip ? v.clip->Name() : "");
        return out;
    }
};

TEST_F(SoundTest, OpenAndCloseCutEachOtherOnTheObjectAndTheUseSoundGoesToTheGameWideSource) {
    ASSERT_TRUE(LoadDoor(""));
    lantern::test::LogCapture log;
    Use("Door");
    EXPECT_THAT(Voices("Door"), ElementsAre("open"));
    EXPECT_THAT(Voices("Global"), ElementsAre("interact"));
    // On the door's source the close sound replaces the open sound. On the game-wide source the
    // first use sound is still playing at 0.1 s, so the two overlap.
    Use("Door");
    EXPECT_THAT(Voices("Door"), ElementsAre("close"));
    EXPECT_THAT(Voices("Global"), ElementsAre("interact", "interact"));
    // No animation component: no end events.
    EXPECT_THAT(log.Infos(), ElementsAre("Log: open begin", "Log: close begin"));
}

TEST_F(SoundTest,
       AFailedTryPlaysTheLockedSoundAndFiresTheLockedEventAndAnUnlockComesBeforeTheOpen) {
    ASSERT_TRUE(LoadDoor(R"(, "_lockedAtStart": true, "_openAfterUnlocking": true,
                           "_requiredInteractionsToUnlock": [{"Target": "other"}])"));
    lantern::test::LogCapture log;
    Use("Door");
    EXPECT_THAT(Voices("Door"), ElementsAre("locked"));
    // A refused try plays no use sound, only the locked sound on the door itself.
    EXPECT_THAT(Voices("Global"), IsEmpty());
    EXPECT_THAT(log.Infos(), ElementsAre("Log: locked"));
    // Drops the line of the refused try, so the list below holds only what the unlock causes.
    log.Clear();
    InFrame([this] { Door("Other").Interact(); }, 0.1f);
    EXPECT_THAT(Voices("Door"), ElementsAre("open"));  // the open sound cut the unlock sound
    // The voices show only the sound that came last. That the unlock ran before the opening has to
    // be read from the order of these two lines.
    EXPECT_THAT(log.Infos(), ElementsAre("Log: unlock", "Log: open begin"));
}

TEST_F(SoundTest, PausingHoldsTheObjectsSourceButNotTheGameWideOne) {
    ASSERT_TRUE(LoadDoor(""));
    Use("Door");
    auto& audio = Get<Ferrowin::Interactions::Audio::AudioInteraction>("Door");
    // The pause is handed straight to the component and the time scale stays at 1, so the voice
    // can only stand still because its source is held.
    audio.OnAudioPaused(true);
    EXPECT_TRUE(Get<lantern::AudioSource>("Door").IsPaused());
    EXPECT_FALSE(Get<lantern::AudioSource>("Global").IsPaused());
    const float at = Get<lantern::AudioSource>("Door").Voices().front().time;
    Run(0.2, 0.1f);
    EXPECT_FLOAT_EQ(Get<lantern::AudioSource>("Door").Voices().front().time, at);
    audio.OnAudioPaused(false);
    // The voice has played for about 0.1 s before the pause and 0.2 s are added here. That stays
    // below the clip's 0.5 s, so there is still a first voice to read.
    Run(0.2, 0.1f);
    EXPECT_GT(Get<lantern::AudioSource>("Door").Voices().front().time, at);
}

TEST_F(InteractionFixture, HoverMaterialIsAppendedAtTheEndAndItsFirstEntryRemoved) {
    WriteFile("materials/Glow.json", R"({"type": "Lantern.Material", "shader": "Glow"})");
    WriteFile("materials/Wood.json", R"({"type": "Lantern.Material"})");
    ASSERT_TRUE(Load(R"([{"name": "Box", "components": [
        {"type": "Lantern.MeshRenderer", "mesh": "Box", "materials": ["materials/Wood"]},
        {"type": "Ferrowin.Interactions.Effects.HoverHighlight", "_hoverMaterial": "materials/Glow"}]}])"));
    auto& highlight = Get<Ferrowin::Interactions::Effects::HoverHighlight>("Box");
    // Lists the materials in slot order, which shows both where the hover material is added and
    // which entry is removed.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& m : Get<lantern::MeshRenderer>("Box").SharedMaterials())
            out.push_back(m->Name());
        return out;
    };
    // Without a hover before it, this must leave the object's own material in place.
    highlight.OnUnhover();
    EXPECT_THAT(names(), ElementsAre("Wood"));
    highlight.OnHover();
    // OnHover does not look for an entry that is already there, so two calls add two. Callers have
    // to pair each hover with one unhover.
    highlight.OnHover();
    EXPECT_THAT(names(), ElementsAre("Wood", "Glow", "Glow"));
    highlight.OnUnhover();
    // One OnUnhover takes away one entry, and the object's own material keeps slot 0.
    EXPECT_THAT(names(), ElementsAre("Wood", "Glow"));
    // Compares identity and not names: the entry in the renderer is the very material the
    // highlight holds, not a copy of it.
    EXPECT_EQ(Get<lantern::MeshRenderer>("Box").SharedMaterials()[1], highlight.HoverMaterial());
}

}  // namespace
}  // namespace stillhouse::test
