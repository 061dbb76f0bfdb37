// Scripted input: the timeline format, its errors, and an exact replay on the world's clock.

#include "engine/input/scripted_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>

#include "engine/core/world.h"
#include "engine/data/json_file.h"
#include "engine/input/input_system.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace lantern {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Script text is parsed into an input source, attached to an InputSystem in a World, and played by
// stepping that world, so event times are measured on the world's clock. The replay tests compare
// the events of each frame with lists worked out for two frame times, and a further test checks
// the key state that results. The other tests cover the parser's messages, attaching a script from
// a file, and the example in the module's README.
constexpr const char* kScript = R"(# a short session
0.00 screen 1280 720
0.10 key down E
0.10 key up E          # pressed and released in one frame
0.25 mouse move 4 -2
0.30 pointer down -2 600 300
0.31 pointer up -2 600 300
0.50 pointer down 0 100 100
0.70 pointer move 0 120 100
0.70 pointer up 0 120 100
0.90 text 12 34
1.00 axis RightStickY -0.5
1.20 scroll 1
)";

/// "frame N: description" for every event applied, over `frames` frames of `dt`.
std::vector<std::string> Replay(const std::string& script, float dt, int frames) {
    // Each call builds a new world, so its clock starts at zero and two replays share no state.
    World world;
    auto* input = world.AddSystem(std::make_unique<InputSystem>());
    std::string error;
    auto source = ScriptedInput::Parse(script, "session.txt", error);
    EXPECT_TRUE(source) << error;
    input->AddSource(std::move(source));
    std::vector<std::string> out;
    for (int i = 1; i <= frames; ++i) {
        world.Step(dt);
        // FrameEvents covers the latest step only, so it has to be read inside the loop. One
        // script line can give two events: "pointer down -2" arrives as a mouse move followed by
        // Mouse1 going down.
        for (const auto& e : input->FrameEvents())
            out.push_back("frame " + std::to_string(i) + ": " + Describe(e.event));
    }
    return out;
}

struct ReplayCase {
    const char* name;
    float dt;
    std::vector<std::string> expected;
};
// Names the case in failure output by its label instead of its bytes.
void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.name; }

class ScriptedReplay : public ::testing::TestWithParam<ReplayCase> {};

// Summed float frame times drift below the exact sums (25 steps of 0.02 f are 0.49999998 s):
// the tolerance keeps each event in the frame its time names.
TEST_P(ScriptedReplay, DeliversEveryEventInTheFrameWhoseRealTimeReachesIt) {
    const auto& c = GetParam();
    // Runs about 1.5 s, which is some 15 or 75 frames, enough to pass the last event at 1.20 s in
    // frame 12 or 60.
    const auto first = Replay(kScript, c.dt, static_cast<int>(1.5f / c.dt));
    EXPECT_EQ(first, c.expected);
    EXPECT_EQ(Replay(kScript, c.dt, static_cast<int>(1.5f / c.dt)), first);  // and again, the same
}

// An event lands in the first frame whose end time reaches it. With 0.1 s frames, 0.25 waits for
// frame 3 and shares it with 0.30, while 0.31 falls into frame 4. With 0.02 s frames, 0.25 lands
// in frame 13, which ends at 0.26. Time 0.00 belongs to frame 1, as no frame ends earlier.
INSTANTIATE_TEST_SUITE_P(
    FrameTimes, ScriptedReplay,
    ::testing::Values(
        ReplayCase{
            "tenths",
            0.1f,
            {"frame 1: screen 1280 720", "frame 1: key down E", "frame 1: key up E",
             "frame 3: mouse move 4 -2", "frame 3: mouse to 600 300", "frame 3: key down Mouse1",
             "frame 4: mouse to 600 300", "frame 4: key up Mouse1",
             "frame 5: pointer down 0 100 100", "frame 7: pointer move 0 120 100",
             "frame 7: pointer up 0 120 100", "frame 9: text 12 34",
             "frame 10: axis RightStickY -0.5", "frame 12: scroll 1"}},
        ReplayCase{
            "fiftieths",
            0.02f,
            {"frame 1: screen 1280 720", "frame 5: key down E", "frame 5: key up E",
             "frame 13: mouse move 4 -2", "frame 15: mouse to 600 300", "frame 15: key down Mouse1",
             "frame 16: mouse to 600 300", "frame 16: key up Mouse1",
             "frame 25: pointer down 0 100 100", "frame 35: pointer move 0 120 100",
             "frame 35: pointer up 0 120 100", "frame 45: text 12 34",
             "frame 50: axis RightStickY -0.5", "frame 60: scroll 1"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The press at 0.2 s lands in the second frame of 0.1 s and the release at 0.4 s in the fourth.
// The key is held in frames 2 and 3, and each edge shows in one frame only.
TEST(ScriptedInput, ReplayedKeysAreHeldAndReleasedInTheirFrames) {
    World world;
    auto* input = world.AddSystem(std::make_unique<InputSystem>());
    std::string error;
    input->AddSource(ScriptedInput::Parse("0.2 key down Space\n0.4 key up Space\n", "s", error));
    std::vector<std::string> states;
    for (int i = 0; i < 5; ++i) {
        world.Step(0.1f);
        states.push_back(std::string(input->GetKeyDown(Key::Space) ? "down" : "") +
                         (input->GetKey(Key::Space) ? "held" : "") +
                         (input->GetKeyUp(Key::Space) ? "up" : ""));
    }
    EXPECT_THAT(states, ElementsAre("", "downheld", "held", "up", ""));
}

struct ParseErrorCase {
    const char* script;
    const char* error;
};
void PrintTo(const ParseErrorCase& c, std::ostream* out) { *out << c.script; }

class ScriptErrors : public ::testing::TestWithParam<ParseErrorCase> {};

// A bad line refuses the whole script: Parse returns null and sets the error, with no partial
// timeline.
TEST_P(ScriptErrors, NameTheFileTheLineAndWhatIsWrong) {
    std::string error;
    EXPECT_EQ(ScriptedInput::Parse(GetParam().script, "play.txt", error), nullptr);
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        ParseErrorCase{"# header\n\n0.5 key down Ee\n", "play.txt:3: unknown key \"Ee\""},
        ParseErrorCase{"half key down E\n",
                       "play.txt:1: expected a time in seconds, found \"half\""},
        ParseErrorCase{"0.5 key down E\n0.4 key up E\n",
                       "play.txt:2: time 0.4 is before the time of an earlier line"},
        ParseErrorCase{"-1 key down E\n", "play.txt:1: a time must be 0 or more, found \"-1\""},
        ParseErrorCase{"0.5\n", "play.txt:1: a time needs an action after it"},
        ParseErrorCase{"0.5 jump\n",
                       "play.txt:1: unknown action \"jump\" (expected key, mouse, scroll, pointer, "
                       "axis, text or screen)"},
        ParseErrorCase{"0.5 key press E\n",
                       "play.txt:1: expected \"down\" or \"up\", found \"press\""},
        ParseErrorCase{"0.5 mouse move 3\n", "play.txt:1: expected \"mouse move DX DY\""},
        ParseErrorCase{"0.5 mouse move 3 up\n",
                       "play.txt:1: expected dy as a number, found \"up\""},
        ParseErrorCase{
            "0.5 mouse down thumb\n",
            "play.txt:1: expected a mouse button (left, right, middle or 0 to 6), found \"thumb\""},
        ParseErrorCase{"0.5 pointer down -4 1 1\n",
                       "play.txt:1: pointer id -4 is neither a finger (0 or more) nor a mouse "
                       "button (-1 left, -2 right, -3 middle)"},
        ParseErrorCase{"0.5 pointer tap 0 1 1\n",
                       "play.txt:1: expected \"down\", \"move\" or \"up\", found \"tap\""},
        ParseErrorCase{"0.5 axis RightStickX 2\n",
                       "play.txt:1: an axis value must lie in -1..1, found \"2\""},
        ParseErrorCase{"0.5 text   # nothing\n", "play.txt:1: expected \"text CHARACTERS\""}));

TEST(ScriptedInput, AttachingNeedsAReadableFileAndAnInputSystem) {
    test::TempDir dir;
    std::ofstream(dir / "ok.txt") << "0.1 key down E\n";
    std::string error;
    // The file is good here and the world has no input system, so the error can only be about the
    // system; the next part swaps the two conditions.
    World bare;
    EXPECT_FALSE(AttachScriptedInput(bare, dir / "ok.txt", error));
    EXPECT_THAT(error, HasSubstr("no input system"));

    World world;
    world.AddSystem(std::make_unique<InputSystem>());
    EXPECT_FALSE(AttachScriptedInput(world, dir / "missing.txt", error));
    EXPECT_EQ(error, (dir / "missing.txt").string() + ": cannot be read");
    test::LogCapture log;
    EXPECT_TRUE(AttachScriptedInput(world, dir / "ok.txt", error)) << error;
    // A step of 0.1 s reaches the event's time at once, which shows that the script was really
    // attached and not just parsed.
    world.Step(0.1f);
    EXPECT_TRUE(InputSystem::Of(world)->GetKeyDown(Key::E));
}

TEST(ScriptedInput, TheExampleInTheModuleReadmeIsAValidScript) {
    const char* source = std::getenv("STILLHOUSE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string readme;
    ASSERT_TRUE(
        ReadWholeFile(std::filesystem::path(source) / "engine" / "input" / "README.md", readme));
    // Takes the first fence that is directly followed by a line break. The script must therefore
    // be the first fenced block in the README: the closing fence of an earlier block with a
    // language tag would match too.
    const auto start = readme.find("```\n");
    // The 4 skips the three backticks and the line break. If no fence was found, npos + 4 wraps
    // round to 3, a harmless start for the search, and the checks below stop the test before
    // substr uses either position.
    const auto end = readme.find("```", start + 4);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string error;
    auto script =
        ScriptedInput::Parse(readme.substr(start + 4, end - start - 4), "README.md", error);
    ASSERT_TRUE(script) << error;
    EXPECT_GE(script->Events().size(), 12u);
}

}  // namespace
}  // namespace lantern
