/*
 * Tests the Animation component as it runs in a stepped world. The fixture hangs a jaw under a
 * trap and gives the trap a one-second closing clip, so a clip time of t seconds means a jaw angle
 * of 90 times t degrees. Tests set the time and speed on the clip's state, call Play, step the
 * world by fixed amounts and then read back the state and the pose. The last one loads a player
 * from template files instead.
 */
#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/register_anim.h"
#include "engine/core/register_core.h"
#include "engine/data/resources.h"

#include "anim_test_helpers.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

constexpr float kTolerance = 1e-3f;

/// Plays "TrapClose" from its middle in its first OnUpdate: a start inside a frame.
class PlayInUpdate : public Component {
public:
    // Runs once only: a repeated Play on later frames would put the clip back to its middle each
    // time and hide whether it advances.
    void OnUpdate() override {
        if (m_done) return;
        m_done = true;
        auto* anim = GetComponent<Animation>();
        anim->GetState("TrapClose")->SetNormalizedTime(0.5f);
        anim->Play("TrapClose");
    }

private:
    bool m_done = false;
};

// Each test gets its own world, so playback states never carry over from one test to the next.
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        RegisterEngineCore();
        RegisterEngineAnim();
        world.AddSystem(std::make_unique<AnimationSystem>());
        GameObject& jaw = world.CreateObject("Jaw");
        jaw.GetTransform().SetParent(&trap.GetTransform(), false);
        anim = trap.AddComponent<Animation>();
        // Setting the default clip is what makes a state named "TrapClose" available to Close().
        anim->clip = test::TrapCloseClip();
    }

    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    // Returns the live state by reference, so a time or speed set through it acts on the player.
    // It relies on the clip set in the constructor.
    AnimationState& Close() { return *anim->GetState("TrapClose"); }

    World world;
    GameObject& trap = world.CreateObject("Trap");
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, SpeedMinusOneFromTheEndPlaysBack) {
    Close().SetNormalizedTime(1);
    Close().SetSpeed(-1);
    ASSERT_TRUE(anim->Play("TrapClose"));
    // Five steps of 0.1 s at speed -1 bring the time from 1 to 0.5, which is 45 degrees.
    Run(5);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_NEAR(Close().NormalizedTime(), 0.5f, kTolerance);
    EXPECT_NEAR(test::JawAngle(trap), 45, kTolerance);
    // Six more steps would reach -0.1, so this also checks that the time stops at 0.
    Run(6);  // passes the open pose: posed exactly there, at rest
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(Close().NormalizedTime(), 0.0f);
    EXPECT_NEAR(test::JawAngle(trap), 0, kTolerance);
}

TEST_F(AnimationTest, ForwardPlayEndsExactlyOnTheEndPose) {
    Close().SetSpeed(10);
    anim->Play("TrapClose");
    Run(1);  // 1 s of clip in 0.1 s
    EXPECT_FALSE(anim->IsPlaying());
    // The state's time goes back to 0 at the end while the jaw keeps its 90 degrees, so the time
    // alone does not tell the pose.
    EXPECT_FLOAT_EQ(Close().Time(), 0.0f);  // at rest again, the pose stays closed
    EXPECT_NEAR(test::JawAngle(trap), 90, kTolerance);
}

TEST_F(AnimationTest, APlayStartedInAFrameIsPosedThenAndAdvancesFromTheNext) {
    trap.AddComponent<PlayInUpdate>();
    Run(1);
    EXPECT_TRUE(anim->IsPlaying());
    // The start frame shows the time set by the component, 0.5, with no step added: 45 degrees and
    // not 54.
    EXPECT_NEAR(test::JawAngle(trap), 45, kTolerance);
    Run(1);
    // The next frame adds 0.1 s, giving 0.6 of 90 degrees.
    EXPECT_NEAR(test::JawAngle(trap), 54, kTolerance);
}

TEST_F(AnimationTest, PlayGoesOnFromThePresentTimeSoASpeedChangeTurnsInPlace) {
    // Prying the closed trap open, then letting go: the jaw turns back from where it is.
    Close().SetNormalizedTime(1);
    Close().SetSpeed(-1);
    anim->Play("TrapClose");
    Run(3, 0.05f);
    // Three steps of 0.05 s backwards from 1 leave 0.85.
    EXPECT_NEAR(Close().NormalizedTime(), 0.85f, kTolerance);
    Close().SetSpeed(1);
    anim->Play("TrapClose");
    // Play on a clip that is already running must not rewind it; only the direction has changed.
    EXPECT_NEAR(Close().NormalizedTime(), 0.85f, kTolerance);
    Run(2, 0.05f);
    EXPECT_NEAR(Close().NormalizedTime(), 0.95f, kTolerance);
    // Two steps forward reach 0.95, and 0.95 of 90 is 85.5 degrees.
    EXPECT_NEAR(test::JawAngle(trap), 85.5f, kTolerance);
    // Two more steps would make 1.05, so the clip ends on its closed pose.
    Run(2, 0.05f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(test::JawAngle(trap), 90, kTolerance);
}

TEST_F(AnimationTest, ClipsPlayByNameOneAtATimeOnGameTime) {
    AnimationClipRef spin = test::ClipFromText(
        R"({"loop": true, "tracks": [{"path": "Jaw", "position": [[0, 0, 0, 0], [2, 0, 2, 0]]}]})",
        "Spin");
    ASSERT_TRUE(anim->AddClip(spin, "Spin"));
    EXPECT_FALSE(anim->AddClip(spin, "TrapClose"));  // a known name
    // The default clip counts as well, and the refused duplicate added nothing.
    EXPECT_EQ(anim->GetClipCount(), 2u);
    EXPECT_EQ(anim->GetClip("Spin"), spin);
    EXPECT_FALSE(anim->GetClip("Missing"));

    ASSERT_TRUE(anim->Play());  // the default clip
    Run(3);
    EXPECT_TRUE(anim->IsPlaying("TrapClose"));
    ASSERT_TRUE(anim->Play("Spin"));
    EXPECT_FALSE(anim->IsPlaying("TrapClose"));
    // Starting another clip resets the one it replaces, which had run for three frames.
    EXPECT_FLOAT_EQ(Close().Time(), 0.0f);

    world.GetTime().SetTimeScale(0);  // game time holds, so does the clip
    Run(5);
    EXPECT_FLOAT_EQ(anim->GetState("Spin")->Time(), 0.0f);
    world.GetTime().SetTimeScale(1);
    anim->GetState("Spin")->SetSpeed(-1);
    Run(5);  // 0.5 s backwards from 0 wraps to 1.5 s
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    EXPECT_NEAR(anim->GetState("Spin")->Time(), 1.5f, kTolerance);
    // The position key rises from 0 to 2 over 2 s, so the height equals the clip time.
    EXPECT_NEAR(trap.GetTransform().Find("Jaw")->LocalPosition().y, 1.5f, kTolerance);

    // Capturing starts here so that the count covers only the failed Play.
    test::LogCapture log;
    EXPECT_FALSE(anim->Play("Missing"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'Trap' has no clip named 'Missing'"), std::string::npos);
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationTest, SampleSetsAPoseWithoutPlaying) {
    // The time is in seconds; on this one-second clip 0.5 is also the middle.
    anim->Sample(anim->clip, 0.5f);
    EXPECT_NEAR(test::JawAngle(trap), 45, kTolerance);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(Close().Time(), 0.0f);
    // Nothing is playing, so stepping the world neither advances nor resets the sampled pose.
    Run(3);
    EXPECT_NEAR(test::JawAngle(trap), 45, kTolerance);
}

TEST_F(AnimationTest, PlayersComeFromDesignerData) {
    // Designer data refers to the field by its registered type name, so the name is checked as
    // well as the loading.
    EXPECT_EQ(TypeOf<Animation>().FindField("clip")->type->FullName(), "Lantern.AnimationClip");
    auto* resources = world.AddSystem(std::make_unique<Resources>(world, test::AnimDataDir()));
    std::string error;
    GameObject* door = resources->LoadTemplate("templates/Door", error);
    ASSERT_TRUE(door) << error;
    // The copy is what gets played; the template stays as a reference to compare with.
    GameObject& copy = world.Instantiate(*door);
    auto* player = copy.GetComponent<Animation>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetClipCount(), 2u);
    ASSERT_TRUE(player->GetClip("DoorClose"));
    EXPECT_EQ(player->clip->Path(), "anim/DoorOpen");

    ASSERT_TRUE(player->Play("DoorOpen"));
    Run(5);
    // Five steps of 0.1 s reach 0.5 s, where DoorOpen has the handle at its lowest point, 0.8.
    EXPECT_NEAR(copy.GetTransform().Find("Hinge/Handle")->LocalPosition().y, 0.8f, kTolerance);
    // The template itself does not move.
    EXPECT_NEAR(door->GetTransform().Find("Hinge/Handle")->LocalPosition().y, 1.0f, kTolerance);

    test::LogCapture log;
    // A bad clip makes the whole template fail to load, with a single error that names both the
    // field and the clip's own reason.
    EXPECT_FALSE(resources->LoadTemplate("templates/BrokenDoor", error));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("field 'clip'"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("increasing order"), std::string::npos) << log.Errors()[0];
}

}  // namespace
}  // namespace lantern
