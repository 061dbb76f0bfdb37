/*
 * Tests two components that sit beside the clip player: the Animator's named float parameters, and
 * the PlayableDirector, which plays one asset as a timeline. The director tests step a world by
 * 0.1 s a frame and compare its state, its time and the jaw's angle, while a listener counts how
 * often it reports a stop.
 */
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"
#include "engine/anim/register_anim.h"
#include "engine/core/register_core.h"

#include "anim_test_helpers.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

// Parameters have to be declared before use, and their names are case-sensitive.
TEST(Animator, FloatParametersAreDeclaredSetAndRead) {
    RegisterEngineCore();
    World world;
    auto* animator = world.CreateObject("Pursuer").AddComponent<Animator>();
    animator->parameters = {{"Speed", 0.25f}};
    EXPECT_TRUE(animator->HasParameter("Speed"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.25f);
    animator->SetFloat("Speed", 2.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.0f);

    test::LogCapture log;
    // Three calls with the undeclared name must produce one error in total, so that a mistake
    // repeated each frame does not flood the log. Reading that name gives 0, and the declared
    // "Speed" is untouched.
    for (int i = 0; i < 3; ++i) animator->SetFloat("speed", 1.0f);  // every frame, say
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.0f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'Pursuer' has no parameter named 'speed'"), std::string::npos);
}

// The asset is the one-second closing clip, so the jaw angle is 90 times the director's time.
class PlayableDirectorTest : public ::testing::Test {
protected:
    PlayableDirectorTest() {
        RegisterEngineCore();
        RegisterEngineAnim();
        world.AddSystem(std::make_unique<AnimationSystem>());
        GameObject& jaw = world.CreateObject("Jaw");
        jaw.GetTransform().SetParent(&cutScene.GetTransform(), false);
        director = cutScene.AddComponent<PlayableDirector>();
        director->playableAsset = test::TrapCloseClip();
        // The listener captures the fixture, so each stop the director reports lands in stops.
        director->stopped.Add([this](PlayableDirector&) { ++stops; });
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(0.1f);
    }

    World world;
    GameObject& cutScene = world.CreateObject("CutScene");
    PlayableDirector* director = nullptr;
    int stops = 0;
};

TEST_F(PlayableDirectorTest, PlaysPausesAndStopsOnGameTime) {
    EXPECT_DOUBLE_EQ(director->Duration(), 1.0);
    EXPECT_EQ(director->State(), PlayState::Stopped);
    director->Play();
    Run(3);
    EXPECT_EQ(director->State(), PlayState::Playing);
    EXPECT_NEAR(director->Time(), 0.3, 1e-5);
    // Three steps of 0.1 s give 0.3 s, and 0.3 of 90 is 27 degrees.
    EXPECT_NEAR(test::JawAngle(cutScene), 27, 1e-2);

    director->Pause();
    Run(2);
    world.GetTime().SetTimeScale(0);
    // Resumed while the time scale is 0: the director counts as playing again but gets no time to
    // advance by.
    director->Resume();
    Run(2);
    EXPECT_NEAR(director->Time(), 0.3, 1e-5);  // paused, then held by the time scale
    world.GetTime().SetTimeScale(1);
    Run(2);
    // Only the last two steps count, taking 0.3 to 0.5.
    EXPECT_NEAR(director->Time(), 0.5, 1e-5);

    director->Stop();
    EXPECT_EQ(director->State(), PlayState::Stopped);
    // Stop rewinds to 0 and reports once; neither Pause nor Resume has added to the count.
    EXPECT_DOUBLE_EQ(director->Time(), 0.0);
    EXPECT_EQ(stops, 1);
}

TEST_F(PlayableDirectorTest, TheEndFollowsTheWrapMode) {
    struct Case {
        DirectorWrapMode wrap;
        PlayState state;
        double time;
        int stops;
    };
    // Each run starts at 0.95 and is given 0.3 s, reaching 1.25. None stops and rewinds to 0, Hold
    // stays at the end of 1.0 and still counts as playing, and Loop wraps to 0.25.
    const Case cases[] = {
        {DirectorWrapMode::None, PlayState::Stopped, 0.0, 1},
        {DirectorWrapMode::Hold, PlayState::Playing, 1.0, 0},
        {DirectorWrapMode::Loop, PlayState::Playing, 0.25, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        stops = 0;
        director->Stop();
        // Cleared again because the Stop above may itself report, ending the play left over from
        // the case before.
        stops = 0;
        director->extrapolationMode = c.wrap;
        director->Play();
        director->SetTime(director->Duration() - 0.05);  // a cut-scene skipped to its end
        Run(3);
        EXPECT_EQ(director->State(), c.state);
        EXPECT_NEAR(director->Time(), c.time, 1e-5);
        EXPECT_EQ(stops, c.stops);
        if (c.wrap != DirectorWrapMode::Loop) {
            // With None the time is back at 0, yet the closed pose remains. Loop is left out, as
            // its jaw is already on the next round.
            EXPECT_NEAR(test::JawAngle(cutScene), 90, 1e-2);
        }
    }
}

}  // namespace
}  // namespace lantern
