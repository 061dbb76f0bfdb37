// The pursuer end to end, through the game program: the demo house with its scripted player,
// and what `stillhouse content check` reports about bad pursuer data.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/log_order.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using lantern::test::ProcessOutcome;

// Runs the game program from outside and judges it by exit status and printed text. The first test
// plays the scripted demo twice with the same seed and input, checks the order of the pursuer's
// states, then compares the two logs as whole strings; WithoutBakeTime first masks the one
// wall-clock figure that differs between runs. The second test writes a small project with
// deliberate faults and expects the content check to name them.
std::string WithoutBakeTime(const std::string& log) {
    return std::regex_replace(log, std::regex(R"(polygons in [0-9.]+ ms)"), "polygons in ? ms");
}

// Each run gets a data folder of its own, which lives until RunHeadless has returned, so nothing
// saved there by the first run can reach the second. Seed and input file stay fixed, since the log
// comparison depends on them.
ProcessOutcome RunDemo() {
    lantern::test::TempDir data;
    return lantern::test::RunHeadless({.scene = "PursuerDemo",
                                       .seconds = "45",
                                       .seed = "7",
                                       .input = "content/input/pursuer_demo.txt",
                                       .dataDir = data.Path()});
}

TEST(PursuerDemo, TheHostsStatesComeInTheDesignedOrderAndASecondRunPrintsTheSameLog) {
    const ProcessOutcome first = RunDemo();
    ASSERT_EQ(first.status, 0) << first.output;
    // Apart from the first entry the fragments leave out the time, so small timing changes do not
    // break them. "look around -> patrol" stands twice because the pursuer goes back to patrol
    // after giving up the search.
    const std::vector<std::string> inOrder = {
        "[AILogic] 0.22 s: off -> look around",
        "s: look around -> patrol",
        "s: look around -> noise check",
        "s: noise check -> chase (suspense music)",
        "s: chase -> lost sight",
        "s: lost sight -> last-place search",
        "s: last-place search -> look around (gave up, calm music)",
        "s: look around -> patrol",
        "s: trap dropped at",
        "-> chase (suspense music)",
        "Game Over: caught: game over",  // the catch event, then the stop
        "s: chase -> off (caught)",
        "Catch!",
    };
    lantern::test::ExpectInOrder(first.output, inOrder);
    // The match is case-sensitive and finds the word anywhere, so an ordinary log line containing
    // "error" would fail too.
    EXPECT_THAT(first.output, Not(HasSubstr("error")));
    // The music follows: suspense up while chasing, ambient back once he gave up.
    EXPECT_THAT(first.output, HasSubstr("Suspense Music 0.20"));

    // Everything but the navigation bake's wall-clock time repeats exactly.
    const ProcessOutcome second = RunDemo();
    EXPECT_EQ(WithoutBakeTime(second.output), WithoutBakeTime(first.output));
}

TEST(PursuerDemo, ContentCheckReportsThePursuerDataItCanSeeWithoutRunning) {
    lantern::test::TempDir content;
    auto write = [&](const std::string& relative, const std::string& text) {
        const auto path = content.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file is written out
        // before the check reads it.
        std::ofstream(path) << text;
    };
    write(
        "project.json",
        R"({"scenes": ["Broken"], "layers": {"0": "Default"}, "tags": ["Untagged", "Player", "AI"]})");
    write("resources/Localization/Localization.txt", "");
    // The floor covers x and z from -5 to 5, which puts the waypoint at z = 40 off the mesh. The
    // host's speed sets are just "Easy" and "Medium", and no object carries the "Player" tag
    // although the project declares it.
    write("scenes/Broken.json", R"({"objects": [
      {"name": "Floor", "pos": [0, -0.1, 0], "components": [{"type": "Lantern.BoxCollider", "size": [10, 0.2, 10]}]},
      {"id": "far", "name": "Far Away", "pos": [0, 0, 40]},
      {"id": "host", "name": "Host", "tag": "AI", "components": [
        {"type": "Lantern.NavMeshAgent"},
        {"type": "AIFieldOfView"},
        {"type": "AIMovementSpeed", "difficulty": [{"_name": "Easy"}, {"_name": "Medium"}]},
        {"type": "AILogic", "scriptMovementSpeed": "host", "scriptFieldOfView": "host", "wayPoints": ["far"]}]},
      {"name": "Menu", "components": [{"type": "DropDownDifficult", "scriptAIMovementSpeed": "host"}]},
      {"name": "Harder", "components": [{"type": "Lantern.DelayedEvent", "onTime": [
        {"target": "host", "component": "AIMovementSpeed", "call": "SetSpeedsByName", "arg": "Hardest"}]}]},
      {"name": "Pot", "components": [{"type": "AIMakeNoise"}]}
    ]})");
    const ProcessOutcome check =
        lantern::test::RunStillhouse({"content", "check", "--content", content.Path().string()});
    EXPECT_EQ(check.status, 1);
    for (
        const char* problem :
        {"scenes/Broken.json: 'Host': AILogic: spawnPoints is empty",
         "scenes/Broken.json: 'Host': AILogic: wayPoints[0] 'Far Away' at (0.00, 0.00, 40.00) is off the navigation mesh",
         "scenes/Broken.json: 'Host': AILogic: playerTarget is not set and no object is tagged \"Player\"",
         "scenes/Broken.json: 'Menu': DropDownDifficult: the speed sets of 'Host' have no \"Ghost\"",
         "scenes/Broken.json: 'Menu': DropDownDifficult: the speed sets of 'Host' have no \"Extreme\"",
         "scenes/Broken.json: 'Harder': calls SetSpeedsByName(\"Hardest\") but 'Host' has no such speed set",
         "scenes/Broken.json: 'Pot': AIMakeNoise: pointNoise is not set"}) {
        EXPECT_THAT(check.output, HasSubstr(problem));
    }
    // "Medium" exists, so a check that complained about names without looking them up would fail
    // here.
    EXPECT_THAT(check.output, Not(HasSubstr("have no \"Medium\"")));
}

}  // namespace
