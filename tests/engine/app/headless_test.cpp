// The stillhouse program end to end: the headless placeholder level, content check, and
// preferences kept across runs. Runs the real binary in a child process.

#include "support/log_order.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using lantern::test::HeadlessRun;
using lantern::test::ProcessOutcome;
using lantern::test::RunHeadless;
using lantern::test::RunStillhouse;
using lantern::test::SourceDir;

// Simulated time is 2 s in steps of 0.02 s, about 100 steps, so the 1 s timer fires with time to
// spare for the door event and the end of the chain. The lines are checked as a sequence, because
// a chain that printed all of them in the wrong order would still be broken. The last check also
// fails the test when a run exits with 0 but logs an error on the way.
TEST(Headless, PlaceholderLevelRunsItsRoutineTimerAndEventChain) {
    lantern::test::TempDir data;
    const ProcessOutcome run =
        RunHeadless({.scene = "SaveDemo", .seconds = "2", .dt = "0.02", .dataDir = data.Path()});
    EXPECT_EQ(run.status, 0) << run.output;
    lantern::test::ExpectInOrder(run.output, {"Greeter: SaveDemo started", "Greeter: tick 1",
                                              "Greeter: timer fired after 1 s",
                                              "Door: door woke up", "Greeter: chain finished"});
    EXPECT_THAT(run.output, Not(HasSubstr("error")));
}

// Both runs are given the same data directory, and that is the one link between the two child
// processes: the count of 2 can come only from what the first run left on disk. A new directory
// per run would print "run 1" twice.
TEST(Headless, PreferencesSurviveTheNextRun) {
    lantern::test::TempDir data;
    const HeadlessRun run{.scene = "SaveDemo", .seconds = "0.1", .dataDir = data.Path()};
    EXPECT_THAT(RunHeadless(run).output, HasSubstr("Greeter: run 1"));
    EXPECT_THAT(RunHeadless(run).output, HasSubstr("Greeter: run 2"));
}

// The stored count starts one below the largest 32-bit int. The first run raises it from
// 2147483646 to 2147483647, and the second has to print that same number again, since one more
// increment would overflow a signed int.
TEST(Headless, TheRunCountStopsAtTheLargestInt) {
    lantern::test::TempDir data;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the child process opens it.
    std::ofstream(data / "prefs.json") << R"({"ints": {"runs": 2147483646}})";
    const HeadlessRun run{.scene = "SaveDemo", .seconds = "0.1", .dataDir = data.Path()};
    EXPECT_THAT(RunHeadless(run).output, HasSubstr("Greeter: run 2147483647"));
    EXPECT_THAT(RunHeadless(run).output, HasSubstr("Greeter: run 2147483647"));
}

// Clicking, sliding and dragging all come from the one input script, so its actions have to finish
// within the 1.5 s of the run. The drop line is matched with its slot and coordinates, which means
// that moving the script's pointer path or the demo's layout requires a new expected text here.
TEST(Headless, ScriptedInputClicksSlidesAndDragsInTheUiDemo) {
    lantern::test::TempDir data;
    const ProcessOutcome run = RunHeadless({.scene = "UiDemo",
                                            .seconds = "1.5",
                                            .input = "content/input/ui_demo.txt",
                                            .dataDir = data.Path()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Reporter: button clicked"));
    EXPECT_THAT(run.output, HasSubstr("Reporter: slider moved"));
    EXPECT_THAT(run.output, HasSubstr("[PointerEventLog] Slot2: Drop id -1 at (1060, 240)"));
}

// The values cover different ways of never finishing: "inf" and "nan" are not usable lengths, 1e30
// is finite but out of reach, a step of 0 leaves time standing still, and 1e-30 needs an absurd
// number of steps. A negative length is refused along with them.
TEST(Headless, DurationsThatWouldNeverEndAreRefusedWithOneLine) {
    lantern::test::TempDir data;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--seconds", "inf"}, {"--seconds", "1e30"}, {"--seconds", "nan"}, {"--seconds", "-1"},
        {"--dt", "1e-30"},    {"--dt", "0"},         {"--dt", "nan"}};
    // Each pair goes in through the raw options, so one loop can vary which option is wrong. The
    // message has to name that option, and the absence of "Running" shows that the refusal comes
    // before the level starts.
    for (const auto& [option, value] : cases) {
        SCOPED_TRACE(option + " " + value);
        const ProcessOutcome run =
            RunHeadless({.scene = "SaveDemo", .dataDir = data.Path(), .options = {option, value}});
        EXPECT_NE(run.status, 0);
        EXPECT_THAT(run.output, HasSubstr(option + " needs"));
        EXPECT_THAT(run.output, Not(HasSubstr("Running")));
    }
}

TEST(Headless, ContentCheckPassesOnTheShippedContent) {
    const ProcessOutcome run = RunStillhouse({"content", "check"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("0 problems"));
}

// Gives each test its own copy of the shipped content to damage. The copy starts out whole, so a
// failing check can be put down to the one change the test makes, and the source tree stays
// untouched.
class BrokenContent : public ::testing::Test {
protected:
    // The target directory already exists, so the contents of the source folder land directly
    // inside it; the recursive option is needed to bring subfolders such as scenes along.
    void SetUp() override {
        std::filesystem::copy(SourceDir() / "content", content.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    // Opening the stream truncates the file, so the text replaces the whole scene and is not
    // merged with the shipped one. The temporary stream closes before the call returns, and a
    // child process started afterwards reads the complete text.
    void WriteScene(const std::string& text) {
        std::ofstream(content / "scenes/Level_A.json") << text;
    }
    lantern::test::TempDir content;
};

// The scene is valid JSON with a known component type, and its single flaw is the key "mesage".
// Silently ignoring unknown keys would leave the designer with a default message and no hint,
// hence the demand for object, component and field in the error.
TEST_F(BrokenContent, MisspeltFieldFailsTheCheckNamingObjectComponentAndField) {
    WriteScene(
        R"({"objects": [{"name": "Greeter", "components": [{"type": "Lantern.DebugLog", "mesage": "hi"}]}]})");
    const ProcessOutcome run =
        RunStillhouse({"content", "check", "--content", content.Path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output,
                HasSubstr("object 'Greeter' component 'Lantern.DebugLog': unknown field 'mesage'"));
}

// Only the scene file goes; project.json still lists Level_A, so the check has to compare the
// build list with the files on disk.
TEST_F(BrokenContent, ASceneOfTheBuildListWithoutAFileFailsTheCheck) {
    std::filesystem::remove(content / "scenes/Level_A.json");
    const ProcessOutcome run =
        RunStillhouse({"content", "check", "--content", content.Path().string()});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("project.json: the build list's scene 'Level_A' has no file "));
}

// Every opening piece has its closing one, so the text is well-formed JSON and the failure has to
// come from the depth limit of 64, not from a syntax error. At 20000 levels, a reader that
// recursed without a limit could exhaust the stack; expecting exactly status 1 tells an orderly
// refusal from a crash.
TEST_F(BrokenContent, DeeplyNestedSceneFailsTheCheckWithOneLine) {
    std::string objects;
    for (int i = 0; i < 20000; ++i) objects += R"({"name": "d", "children": [)";
    for (int i = 0; i < 20000; ++i) objects += "]}";
    WriteScene(R"({"objects": [)" + objects + "]}");
    const ProcessOutcome run =
        RunStillhouse({"content", "check", "--content", content.Path().string()});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Level_A.json: objects are nested more than 64 levels deep"));
}

TEST_F(BrokenContent, MalformedSceneStopsTheRunWithFileLineAndColumn) {
    WriteScene("{\"objects\": [\n  {\"name\": \"A\"\n]}\n");
    lantern::test::TempDir data;
    const ProcessOutcome run = RunHeadless({.seconds = "1",
                                            .dataDir = data.Path(),
                                            .options = {"--content", content.Path().string()}});
    EXPECT_NE(run.status, 0);
    EXPECT_THAT(run.output, HasSubstr("Level_A.json:3:1: "));
}

// The probe logs when the room starts. After 0.2 s the delayed event calls Load on the object
// whose id is "load", and the probe has to log again within the 0.5 s run. Reloading Level_A
// instead of the scene being played would give one probe line and fail.
TEST_F(BrokenContent, TheScenePlayedIsTheLevelThatLoadingTheSaveReloads) {
    std::ofstream(content / "scenes/DemoRoom.json") << R"({"objects": [
      {"name": "Probe", "components": [{"type": "Lantern.DebugLog", "message": "demo room started"}]},
      {"name": "Services", "components": [
        {"type": "Halvory.ServiceLocator.ServicesBootstrapper", "m_Config": "data/BootstrapperConfig"}],
       "children": [{"id": "load", "name": "Load", "components": [
        {"type": "Ferrowin.SavingSystem.SaveEvent"},
        {"type": "Lantern.DelayedEvent", "delay": 0.2,
         "onTime": [{"target": "load", "component": "Ferrowin.SavingSystem.SaveEvent", "call": "Load"}]}]}]}]})";
    lantern::test::TempDir data;
    const ProcessOutcome run = RunHeadless({.scene = "DemoRoom",
                                            .seconds = "0.5",
                                            .dataDir = data.Path(),
                                            .options = {"--content", content.Path().string()}});
    EXPECT_EQ(run.status, 0) << run.output;
    const auto first = run.output.find("Probe: demo room started");
    // This has to stop the test: npos + 1 wraps round to 0, and the second search would then start
    // from the beginning. With a real position, first + 1 skips the match already found.
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Probe: demo room started", first + 1), std::string::npos)
        << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("Level_A started")));
}

}  // namespace
