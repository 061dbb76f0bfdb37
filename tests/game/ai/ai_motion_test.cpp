// Difficulty, the animator's speed, the Host's clips and footfalls, and footsteps by surface.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ai_fixture.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ai/ai_footsteps.h"
#include "game/ai/drop_down_difficult.h"
#include "game/ai/host_animation.h"

namespace stillhouse::test {
namespace {

using ::testing::ElementsAre;

class AIMotionTest : public AIFixture {
protected:
    // Replaces the fixture's table before anything is loaded. Each row has its own speeds, so a
    // value read back identifies its row, and the second "Easy" shows whether the first match
    // wins.
    AIMotionTest() {
        HostComponent("AIMovementSpeed")["difficulty"] = nlohmann::json::parse(R"([
            {"_name": "Ghost", "walkSpeed": 1, "chasingSpeed": 1.1},
            {"_name": "Easy", "walkSpeed": 2, "chasingSpeed": 2.2},
            {"_name": "Medium", "walkSpeed": 3, "chasingSpeed": 3.3},
            {"_name": "Hard", "walkSpeed": 4, "chasingSpeed": 4.4},
            {"_name": "Extreme", "walkSpeed": 5, "chasingSpeed": 5.5},
            {"_name": "Easy", "walkSpeed": 9, "chasingSpeed": 9}])");
    }
    AIMovementSpeed& Speeds() const { return Get<AIMovementSpeed>("Host"); }
    DropDownDifficult& Menu() const { return Get<DropDownDifficult>("Menu"); }
};

TEST_F(AIMotionTest, TheMenuAppliesMediumAtStartAndEachEntryItsSet) {
    // Loads without a frame, unlike Start(), because the menu applies its choice in the first
    // frame and would hide the component's own defaults.
    ASSERT_TRUE(Load(scene.dump()));
    EXPECT_FLOAT_EQ(Speeds().current_walkSpeed, 1.5f);  // before the menu's first frame
    EXPECT_FLOAT_EQ(Speeds().current_chasingSpeed, 2.0f);
    EXPECT_EQ(Speeds().current_name, "");
    world->Step(kDt);
    EXPECT_EQ(Speeds().current_name, "Medium");

    // Pairs each menu index with the chasing speed of its row. Entry 1 must give 2.2 and not the 9
    // of the later "Easy".
    const std::vector<std::pair<int, float>> entries = {
        {0, 1.1f}, {1, 2.2f}, {2, 3.3f}, {3, 4.4f}, {4, 5.5f}};
    for (const auto& [choice, chasing] : entries) {
        // A new capture for each choice, so the exact list below holds one line.
        lantern::test::LogCapture log;
        Menu().OnDifficultyChanged(choice);
        EXPECT_FLOAT_EQ(Speeds().current_chasingSpeed, chasing) << choice;  // Easy: the first row
        EXPECT_THAT(log.Infos(), ElementsAre(DropDownDifficult::kNames[choice]));
    }
    // The nearest values on either side of the valid range 0 to 4. The set chosen last in the loop
    // above, "Extreme", must stay in place.
    for (const int bad : {-1, 5}) {
        lantern::test::LogCapture log;
        Menu().OnDifficultyChanged(bad);
        EXPECT_THAT(log.Infos(), ElementsAre("Invalid choice"));
        EXPECT_EQ(Speeds().current_name, "Extreme");
    }
}

TEST_F(AIMotionTest, AnUnknownSetNameIsAnErrorAndKeepsTheSelectedSet) {
    Start();
    lantern::test::LogCapture log;
    // Differs from the row "Hard" by one capital letter, so the lookup has to respect case.
    Speeds().SetSpeedsByName("hard");
    EXPECT_THAT(log.Errors(), ElementsAre("No speed parameters found with name: hard"));
    EXPECT_EQ(Speeds().current_name, "Medium");
    EXPECT_FLOAT_EQ(Speeds().current_walkSpeed, 3.0f);
    EXPECT_FLOAT_EQ(Speeds().current_chasingSpeed, 3.3f);
}

TEST_F(AIMotionTest, TheAnimatorSpeedIsTheAgentsSpeedOverThree) {
    // The nested braces make "parameters" an array with one object in it. The animator needs a
    // parameter called "Speed" for the value read below.
    HostJson()["components"].push_back(
        {{"type", "Lantern.Animator"}, {"parameters", {{{"name", "Speed"}}}}});
    HostJson()["components"].push_back({{"type", "AIAnimator"}});
    // At 200 m/s² the agent reaches 6 m/s in 0.03 s, so the value is steady long before it is
    // read.
    HostComponent("Lantern.NavMeshAgent")["acceleration"] = 200;
    Start();
    auto* animator = Object("Host")->GetComponent<lantern::Animator>();
    Run(0.2, kDt);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
    Agent().SetSpeed(6);
    // About 11.3 m away. In 0.5 s at 6 m/s he covers some 3 m, so he is not yet slowing down to
    // arrive, and 6 / 3 gives the expected 2.
    Agent().SetDestination({8, 0, -8});
    Run(0.5, kDt);
    EXPECT_NEAR(animator->GetFloat("Speed"), 2.0f, 0.01f);
}

TEST_F(AIMotionTest, FootstepsPlayTheSurfacesRowAndTheFirstRowOtherwise) {
    for (const char* clip : {"steps/board", "steps/carpet"}) WriteClip(clip, 0.1f);
    // Entry 1 of the scene's array is the floor under the pursuer.
    scene[1]["tag"] = "Carpet";
    HostJson()["children"].push_back(nlohmann::json::parse(R"(
        {"id": "feet", "name": "Feet", "components": [{"type": "Lantern.AudioSource"}]})"));
    HostJson()["components"].push_back(nlohmann::json::parse(R"(
        {"type": "AIFootsteps", "footStepsSource": "feet", "footSteps": [
          {"tagSurface": "", "footstepSounds": ["steps/board"]},
          {"tagSurface": "Carpet", "footstepSounds": ["steps/carpet"]}]})"));
    // No frame is run yet, so the first footstep can be tested before the surface is known.
    ASSERT_TRUE(Load(scene.dump()));
    auto& steps = Get<AIFootsteps>("Host");
    auto& feet = Get<lantern::AudioSource>("Feet");
    // Gives the path of the newest voice, or an empty string while nothing has played, so a
    // missing sound fails the comparison instead of reading from an empty list.
    auto lastStep = [&] {
        return feet.Voices().empty() ? std::string() : feet.Voices().back().clip->Path();
    };

    steps.PlayFootstepSound();  // no ray yet: the first row
    EXPECT_EQ(lastStep(), "steps/board");
    world->Step(0.02f);
    EXPECT_EQ(steps.CurrentSurface(), "Carpet");
    steps.PlayFootstepSound();
    EXPECT_EQ(lastStep(), "steps/carpet");
    EXPECT_EQ(feet.Voices().size(), 2u);  // one-shots overlap

    // The tag is one the project declares, so what is tested is the missing row and not an unknown
    // tag.
    Object("Floor")->SetTag("AI");  // a tag without a row
    world->Step(0.02f);
    steps.PlayFootstepSound();
    EXPECT_EQ(lastStep(), "steps/board");
}

TEST_F(AIMotionTest, TheHostsClipsFollowItsSpeedAndPauseAndItsFeetLandTwiceACycle) {
    // A format string with three gaps: name, length and loop. The last two are filled in as bare
    // text, so they must be valid JSON as written.
    const char* clip =
        R"({"name": "%s", "length": %s, "loop": %s, "tracks": [{"path": "Head", "rotation": [[0, 0, 0, 0]]}]})";
    for (const auto& [name, length, loop] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{"Idle", "2", "true"},
                                                                        {"Walk", "1", "true"},
                                                                        {"Run", "0.5", "true"},
                                                                        {"Look", "3", "true"},
                                                                        {"Grab", "0.8", "false"}}) {
        // A filled-in clip is well under 300 characters. A longer one would be cut short by
        // snprintf and no longer parse.
        char text[300];
        std::snprintf(text, sizeof text, clip, name.c_str(), length.c_str(), loop.c_str());
        WriteFile("anim/" + name + ".json", text);
    }
    HostJson()["components"].push_back(nlohmann::json::parse(R"(
        {"type": "Lantern.Animation", "clips": ["anim/Idle", "anim/Walk", "anim/Run", "anim/Look", "anim/Grab"]})"));
    HostJson()["components"].push_back(
        {{"type", "Lantern.Animator"}, {"parameters", {{{"name", "Speed"}}}}});
    HostJson()["components"].push_back({{"type", "AIAnimator"}});
    // The thresholds are compared with the animator's Speed, which is the agent's speed divided by
    // 3, not with metres per second.
    HostJson()["components"].push_back(nlohmann::json::parse(R"(
        {"type": "HostAnimation", "idleClip": "Idle", "walkClip": "Walk", "runClip": "Run",
         "lookAroundClip": "Look", "catchClip": "Grab", "walkFrom": 0.1, "runFrom": 0.8})"));
    HostComponent("Lantern.NavMeshAgent")["acceleration"] = 200;
    Start();
    PerceiveByHand(false);
    auto& host = Get<HostAnimation>("Host");
    int footfalls = 0;
    host.onFootfall.AddListener([&] { ++footfalls; });
    EXPECT_EQ(host.Playing(), "Idle");

    Logic().StartAILogic();
    Run(0.1, kDt);
    EXPECT_EQ(host.Playing(), "Look");

    // Set during the pause, before the patrol takes it up. The 3 of the "Medium" row would give
    // Speed 1 and the run instead of the walk.
    Speeds().current_walkSpeed = 1.5f;  // Speed 0.5: the walk
    Run(3.2, kDt);
    ASSERT_EQ(Logic().CurrentMode(), AILogic::Mode::Patrol);
    ASSERT_EQ(host.Playing(), "Walk");
    // Cleared once the walk is playing, so that earlier footfalls are not counted.
    footfalls = 0;
    Run(2.0, kDt);  // two cycles of the 1 s walk
    EXPECT_EQ(footfalls, 4);

    // 3 / 3 gives 1, above the runFrom of 0.8.
    Agent().SetSpeed(3);  // Speed 1: the run
    Run(0.3, kDt);
    EXPECT_EQ(host.Playing(), "Run");

    host.PlayCatch();
    Run(0.5, kDt);
    EXPECT_EQ(host.Playing(), "Grab");  // held while the state machine is off...
    Logic().StopAILogic();
    // 1 s has now passed since PlayCatch, more than the clip's 0.8 s, so the catch is held beyond
    // its end and does not fall back to idle.
    Run(0.5, kDt);
    EXPECT_EQ(host.Playing(), "Grab");
    // Drops the route left over from the patrol before the restart, which should begin with the
    // pause and its look-around clip.
    Agent().ResetPath();
    Logic().StartAILogic();  // ...and given up when it starts again
    Run(0.1, kDt);
    EXPECT_EQ(host.Playing(), "Look");
}

}  // namespace
}  // namespace stillhouse::test
