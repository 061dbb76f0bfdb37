// The input recorder: what it writes reads back as a script that replays every event in the
// frame it was first applied in, for frame times that do not sum exactly; what the format
// cannot hold is left out with a comment; an unwritable file is refused up front.

#include "engine/input/input_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/json_file.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "support/temp_dir.h"

namespace lantern {
namespace {

using ::testing::HasSubstr;

// Events late in the run too, where summed frame times have drifted the most.
constexpr const char* kSession = R"(0.00 screen 1280 720
0.10 key down W
0.10 mouse move 4.25 -2
0.30 pointer down -1 600 300
0.31 pointer up -1 600 300
0.50 pointer down 0 100.5 100
0.70 pointer up 0 120 100
0.90 text 12 34
1.00 axis LeftStickY -0.333
7.77 key up W
29.99 scroll -1
)";

/// "frame N: event" for every event applied over `frames` frames of `dt`, replaying `script`
/// and, when `record` is set, recording the session into it.
std::vector<std::string> Session(const std::string& script, float dt, int frames,
                                 const std::filesystem::path* record = nullptr) {
    World world;
    auto* input = world.AddSystem(std::make_unique<InputSystem>());
    std::string error;
    auto source = ScriptedInput::Parse(script, "session.txt", error);
    EXPECT_TRUE(source) << error;
    input->AddSource(std::move(source));
    std::unique_ptr<InputRecorder> recorder;
    if (record) {
        recorder = InputRecorder::Open(*record, "a test session", error);
        EXPECT_TRUE(recorder) << error;
        recorder->Attach(*input);
    }
    std::vector<std::string> out;
    for (int i = 1; i <= frames; ++i) {
        world.Step(dt);
        for (const auto& e : input->FrameEvents()) {
            out.push_back("frame " + std::to_string(i) + ": " + Describe(e.event));
        }
    }
    if (recorder) {
        EXPECT_TRUE(recorder->Finish(error)) << error;
    }
    return out;
}

TEST(InputRecorder, ARecordingReplaysEveryEventInItsFrame) {
    for (const float dt : {0.1f, 1.0f / 60.0f, 0.0137f}) {
        SCOPED_TRACE(dt);
        test::TempDir dir;
        const auto file = dir.Path() / "session.txt";
        const int frames = static_cast<int>(31.0f / dt);
        const auto played = Session(kSession, dt, frames, &file);
        ASSERT_EQ(played.size(), 13u);

        std::string recorded;
        ASSERT_TRUE(ReadWholeFile(file, recorded));
        EXPECT_THAT(recorded, HasSubstr("# a test session\n"));
        // The recording starts with the screen size the input system had when it began.
        std::vector<std::string> expected = {"frame 1: screen 1920 1080"};
        expected.insert(expected.end(), played.begin(), played.end());
        EXPECT_EQ(Session(recorded, dt, frames), expected) << recorded;
    }
}

TEST(InputRecorder, LeavesOutWhatTheFormatCannotHoldWithAComment) {
    test::TempDir dir;
    const auto file = dir.Path() / "session.txt";
    World world;
    auto* input = world.AddSystem(std::make_unique<InputSystem>());
    std::string error;
    auto recorder = InputRecorder::Open(file, "", error);
    ASSERT_TRUE(recorder) << error;
    recorder->Attach(*input);
    input->Push(InputEvent::Typed(" "));
    input->Push(InputEvent::Typed("a #b"));
    input->Push(InputEvent::MouseWheel({1, 0}));
    input->Push(InputEvent::Typed("ok"));
    world.Step(0.5f);
    world.Step(0.5f);
    input->Push(InputEvent::KeyDown(Key::E));
    world.Step(0.5f);
    ASSERT_TRUE(recorder->Finish(error)) << error;
    EXPECT_EQ(recorder->EventCount(), 3u);  // the screen, "ok" and E

    std::string recorded;
    ASSERT_TRUE(ReadWholeFile(file, recorded));
    auto script = ScriptedInput::Parse(recorded, "session.txt", error);
    ASSERT_TRUE(script) << error << "\n" << recorded;
    ASSERT_EQ(script->Events().size(), 3u) << recorded;
    EXPECT_EQ(script->Events()[1].event, InputEvent::Typed("ok"));
    EXPECT_EQ(script->Events()[2].event, InputEvent::KeyDown(Key::E));
    EXPECT_DOUBLE_EQ(script->Events()[2].time, 1.5);  // the third frame of 0.5 s
    EXPECT_THAT(recorded, HasSubstr("left out: text"));
    EXPECT_THAT(recorded, HasSubstr("left out: a sideways scroll"));
}

TEST(InputRecorder, AFileThatCannotBeMadeIsRefusedWithItsName) {
    test::TempDir dir;
    for (const auto& path : {dir.Path() / "missing" / "session.txt", dir.Path()}) {
        std::string error;
        EXPECT_EQ(InputRecorder::Open(path, "", error), nullptr);
        EXPECT_EQ(error, path.string() + ": cannot be written");
    }
}

}  // namespace
}  // namespace lantern
