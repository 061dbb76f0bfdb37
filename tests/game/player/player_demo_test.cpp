// The player's demo course end to end: the stillhouse program walks content/scenes/PlayerDemo
// with the scripted keyboard and mouse, and again with the scripted touch controls, logging each
// feat as it happens; a recording of the course replays to the same log; bad scripts and
// unwritable record files stop the program before anything runs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/log_order.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace stillhouse::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using lantern::test::HeadlessRun;
using lantern::test::LinesWith;
using lantern::test::RunHeadless;

/// The course, 24 s with the input of `script` (a relative path is in the source tree).
lantern::test::ProcessOutcome RunCourse(const std::filesystem::path& script, bool touch,
                                        const std::filesystem::path& dataDir) {
    // Fields not named here keep the defaults of HeadlessRun. The data folder is passed in by the
    // caller, so that stored settings never come from the machine the test runs on.
    HeadlessRun run{.scene = "PlayerDemo", .seconds = "24", .input = script, .dataDir = dataDir};
    if (touch) run.options.push_back("--touch");
    return RunHeadless(run);
}

TEST(PlayerDemo, TheScriptedCourseLogsEveryFeatInOrderWithKeyboardAndWithTouch) {
    struct Case {
        const char* script;
        bool touch;
    };
    // Both ways of playing are held to the same list of feats, so the course cannot become
    // passable with only one of them.
    for (const Case c : {Case{"content/input/player_demo.txt", false},
                         Case{"content/input/player_demo_touch.txt", true}}) {
        SCOPED_TRACE(c.script);
        // Created inside the loop, so the touch run does not find settings stored by the keyboard
        // run.
        lantern::test::TempDir data("stillhouse-data");
        const auto run = RunCourse(c.script, c.touch, data.Path());
        ASSERT_EQ(run.status, 0) << run.output;
        // Checked besides the exit status, as a run could log an error and still end normally.
        EXPECT_THAT(LinesWith(run.output, "error: "), ::testing::IsEmpty()) << run.output;
        // The match is exact: a feat that is missing, logged twice or out of order fails, and so
        // does an extra one.
        EXPECT_THAT(LinesWith(run.output, "[CourseMilestone] "),
                    ElementsAre("reached the top of the stairs",
                                "stood on the gentle slope without sliding",
                                "slid back down the steep slope",
                                "crouched under the beam and could not stand up beneath it",
                                "climbed the ladder", "jumped the gap",
                                "landed on the far platform", "ran into the wall and stopped"))
            << run.output;
    }
}

TEST(PlayerDemo, ABadScriptLineStopsTheRunWithOneErrorNamingFileAndLine) {
    struct Case {
        const char* line;
        const char* what;
    };
    // Covers an unknown name, a missing part, and numbers that parse but are not finite, each of
    // which must be refused.
    const std::vector<Case> cases = {
        {"1.0 key down Jumpp", "unknown key"},
        {"1.0 mouse down sideways", "mouse button"},
        {"1.0 key", "malformed"},
        {"nan key down W", "NaN time"},
        {"1.0 axis LeftStickY nan", "NaN value"},
        {"1.0 pointer move 0 300 inf", "infinite position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lantern::test::TempDir dir("stillhouse-script");
        const auto script = dir.Path() / "bad.txt";
        std::ofstream(script) << "# a script with one bad line\n0.5 key down W\n"
                              << c.line << "\n2.0 key up W\n";
        const auto run = RunCourse(script, false, dir.Path() / "data");
        EXPECT_NE(run.status, 0) << run.output;
        const auto errors = LinesWith(run.output, "error: ");
        // Exactly one error: the valid line after the bad one must not set off any more.
        ASSERT_EQ(errors.size(), 1u) << run.output;
        EXPECT_THAT(errors[0], HasSubstr(script.string() + ":3:"));
        // The event at 0.5 s is valid and comes first, yet it must not be played: the whole script
        // is read before the scene starts.
        EXPECT_THAT(run.output, ::testing::Not(HasSubstr("Running 'PlayerDemo'")));
        EXPECT_THAT(run.output, ::testing::Not(HasSubstr("[CourseMilestone]")));
    }
}

/// The log without the lines that name the script file or the recording, or time the bake.
std::vector<std::string> LogWithoutFiles(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // These lines differ between a recorded run and its replay even when the play is
        // identical. The text is looked for anywhere in the line, so a prefix before it does no
        // harm.
        if (line.find("[ScriptedInput]") == std::string::npos &&
            line.find("[stillhouse] Recorded") == std::string::npos &&
            line.find("[NavMesh] Baked") == std::string::npos)
            out.push_back(line);
    }
    return out;
}

TEST(PlayerDemo, ARecordedCourseReplaysToTheSameLogWithTheSameSeed) {
    lantern::test::TempDir dir("stillhouse-record");
    const std::string recording = (dir.Path() / "course.txt").string();
    // Both runs share the scene, length and seed, and differ only in input and data folder. With a
    // folder each, the replay cannot pick up anything the first run stored.
    auto course = [&](const std::filesystem::path& input, const std::filesystem::path& data) {
        return HeadlessRun{.scene = "PlayerDemo",
                           .seconds = "24",
                           .seed = "4242",
                           .input = input,
                           .dataDir = data};
    };
    HeadlessRun first = course("content/input/player_demo.txt", dir.Path() / "a");
    // Only the first run records; the second takes the file written here as its input script.
    first.options = {"--record", recording};
    const auto played = RunHeadless(first);
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_THAT(played.output, HasSubstr("[stillhouse] Recorded "));
    // Makes sure the whole course was played, since two runs that both broke off early could also
    // have equal logs.
    ASSERT_EQ(LinesWith(played.output, "[CourseMilestone] ").size(), 8u) << played.output;

    const auto replayed = RunHeadless(course(recording, dir.Path() / "b"));
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    // Compares every remaining line in order, not just the feats, so a small drift in the replay
    // shows up as soon as it changes anything logged.
    EXPECT_EQ(LogWithoutFiles(replayed.output), LogWithoutFiles(played.output));
}

TEST(PlayerDemo, AnUnwritableRecordFileStopsTheRunBeforeAnythingRuns) {
    lantern::test::TempDir dir("stillhouse-record");
    // Two ways for a path to be unwritable: a file in a folder that does not exist, and a path
    // that is itself a folder.
    for (const auto& path : {dir.Path() / "no" / "such" / "folder.txt", dir.Path()}) {
        SCOPED_TRACE(path.string());
        const auto run = RunHeadless({.scene = "PlayerDemo",
                                      .seconds = "1",
                                      .dataDir = dir.Path() / "data",
                                      .options = {"--record", path.string()}});
        EXPECT_NE(run.status, 0) << run.output;
        const auto errors = LinesWith(run.output, "error: ");
        ASSERT_EQ(errors.size(), 1u) << run.output;
        EXPECT_THAT(errors[0], HasSubstr(path.string() + ": cannot be written"));
        // The file must be opened before the scene starts, so that nobody plays a session and only
        // then learns that it was not recorded.
        EXPECT_THAT(run.output, ::testing::Not(HasSubstr("Running 'PlayerDemo'")));
    }
}

}  // namespace
}  // namespace stillhouse::test
