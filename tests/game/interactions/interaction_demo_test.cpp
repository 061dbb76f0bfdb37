// The interaction demo end to end: the stillhouse program plays content/scenes/InteractionDemo
// with the scripted input of content/input/interaction_demo.txt (mouse and keys through the
// player's input), saves after the openings, loads, and goes on after the load.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string SourceDir() { return std::getenv("STILLHOUSE_SOURCE_DIR"); }

class InteractionDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        lantern::test::TempDir data;
        s_run = lantern::test::RunStillhouse(
            {"run", "--headless", "--scene", "InteractionDemo", "--input",
             SourceDir() + "/content/input/interaction_demo.txt", "--seconds", "25", "--dt", "0.02",
             "--data-dir", data.Path().string()});
    }
    /// The log from the first line containing `from` on (all of it when empty).
    static std::string After(const std::string& from) {
        const auto at = s_run.output.find(from);
        return at == std::string::npos ? std::string() : s_run.output.substr(at);
    }
    /// Fails unless the lines appear in this order in `text`.
    static void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines) {
        std::size_t at = 0;
        for (const std::string& line : lines) {
            const auto found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n"
                                                << s_run.output;
            at = found + line.size();
        }
    }
    static lantern::test::ProcessOutcome s_run;
};

lantern::test::ProcessOutcome InteractionDemo::s_run;

TEST_F(InteractionDemo, RunsWithoutErrors) {
    EXPECT_EQ(s_run.status, 0) << s_run.output;
    EXPECT_EQ(s_run.errors, "") << s_run.output;
}

TEST_F(InteractionDemo, TheHallDoorOpensOnlyOnceTheWardrobeIsOpen) {
    ExpectInOrder(s_run.output, {"0.02 s looking at Hall Door", "0.50 s Hall Door OnInteract",
                                 "looking at Wardrobe Door", "2.00 s Hall Door OnUnlock",
                                 "2.00 s Wardrobe Door OnOpen", "looking at Hall Door",
                                 "4.00 s Hall Door OnOpen"});
    EXPECT_THAT(s_run.output.substr(0, s_run.output.find("2.00 s Hall Door OnUnlock")),
                Not(HasSubstr("Hall Door OnOpen")));
}

TEST_F(InteractionDemo, TheSwitchTurnsTheLampOn) {
    ExpectInOrder(s_run.output, {"looking at Light Switch", "12.00 s Light Switch OnOpen",
                                 "Lamp: the lamp is on", "Save Demo: saving"});
}

TEST_F(InteractionDemo, AfterTheLoadEveryObjectIsPosedAsItWasAndNothingReplays) {
    const std::string afterLoad = After("Save Demo: loading the save");
    ExpectInOrder(
        afterLoad,
        {"Lamp: the lamp is on",
         "Wardrobe Door: open, unlocked, at (-0.60, 0.00, -0.31) turned (0.0, 100.0, 0.0)",
         "Hall Door: open, unlocked, at (0.45, 0.00, 3.04) turned (0.0, 100.0, 0.0)",
         "Light Switch: open, unlocked, at (1.75, 1.25, 2.97) turned (30.0, 0.0, 0.0)"});
    // Until the player acts again at 20 s, no interactable raises anything.
    const std::string quiet = afterLoad.substr(0, afterLoad.find("20.06 s"));
    for (const char* event : {" OnOpen", " OnClose", " OnUnlock", " OnInteract"}) {
        EXPECT_THAT(quiet, Not(HasSubstr(event))) << quiet;
    }
}

TEST_F(InteractionDemo, ClosingTheWardrobeAfterTheLoadLocksTheOpenHallDoorAgain) {
    const std::string afterLoad = After("Save Demo: loading the save");
    ExpectInOrder(afterLoad, {"21.00 s Wardrobe Door OnClose", "looking at Hall Door",
                              "23.00 s Hall Door OnInteract"});
    EXPECT_THAT(afterLoad, Not(HasSubstr("Hall Door OnClose")));
}

}  // namespace
