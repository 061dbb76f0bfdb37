// The interaction demo end to end: the stillhouse program plays content/scenes/InteractionDemo
// with the scripted input of content/input/interaction_demo.txt (mouse and keys through the
// player's input), saves after the openings, loads, and goes on after the load.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "support/log_order.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using lantern::test::ExpectInOrder;
using ::testing::HasSubstr;
using ::testing::Not;

// Plays the demo scene once for the whole suite in a separate program run and lets each test
// search the captured log for its own part of the story. The tests of the fixture only read the
// shared output, so their order does not matter. The data folder has to outlive them, because one
// test dumps the save written there. The touch test stands apart, with its own shorter run and
// folder.
class InteractionDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_data = std::make_unique<lantern::test::TempDir>();
        const lantern::test::TempDir& data = *s_data;
        // The fixed step and seed, together with the scripted input, make the run repeatable; the
        // tests rely on that when they look for exact time stamps such as "2.00 s".
        s_run = lantern::test::RunHeadless({.scene = "InteractionDemo",
                                            .seconds = "24",
                                            .dt = "0.02",
                                            .seed = "1",
                                            .input = "content/input/interaction_demo.txt",
                                            .dataDir = data.Path()});
    }
    /// The log from the first line containing `from` on.
    static std::string After(const std::string& from) {
        return lantern::test::LogAfter(s_run.output, from);
    }
    // Destroys the folder object once the last test of the suite is done, rather than at program
    // exit.
    static void TearDownTestSuite() { s_data.reset(); }
    static lantern::test::ProcessOutcome s_run;
    static std::unique_ptr<lantern::test::TempDir> s_data;
};

// Static members that are not inline need one definition outside the class.
lantern::test::ProcessOutcome InteractionDemo::s_run;
std::unique_ptr<lantern::test::TempDir> InteractionDemo::s_data;

// The full log is attached to both checks, so a failure shows what the program did.
TEST_F(InteractionDemo, RunsWithoutErrors) {
    EXPECT_EQ(s_run.status, 0) << s_run.output;
    EXPECT_EQ(s_run.errors, "") << s_run.output;
}

TEST_F(InteractionDemo, TheHallDoorOpensOnlyOnceTheWardrobeIsOpenAndSaysSoBefore) {
    // The try at 0.50 s meets the lock. At 2.00 s the hall door's unlock is logged before the
    // wardrobe's own OnOpen, so swapping these two entries would fail the test.
    ExpectInOrder(s_run.output, {"0.02 s looking at Hall Door", "0.50 s Hall Door OnInteract",
                                 "0.50 s Message Line: \"Дверь не поддаётся, пока шкаф закрыт.\"",
                                 "looking at Wardrobe Door", "2.00 s Hall Door OnUnlock",
                                 "2.00 s Wardrobe Door OnOpen", "looking at Hall Door",
                                 "4.00 s Hall Door OnOpen"});
    // Looks only at the log before the unlock. If that marker were missing, find would return npos
    // and substr would take the whole log, but the ordered list above already requires the marker.
    EXPECT_THAT(s_run.output.substr(0, s_run.output.find("2.00 s Hall Door OnUnlock")),
                Not(HasSubstr("Hall Door OnOpen")));
}

TEST_F(InteractionDemo, TheWrongItemIsRefusedAndTheKeyFromTheOtherDrawerUnlocksAndIsUsedUp) {
    // The brick is tried on the bottom drawer at 7.60 s and refused. The key is picked up after
    // the top drawer opens, and at 12.00 s a single use both unlocks and opens the bottom drawer.
    ExpectInOrder(
        s_run.output,
        {"looking at Brick", "6.00 s Message Line: \"Кирпич\"", "looking at Bottom Drawer",
         "7.60 s Bottom Drawer OnInteract", "7.60 s Message Line: \"Это сюда не подходит.\"",
         "9.00 s Top Drawer OnOpen", "looking at Key", "10.40 s Message Line: \"Ключ\"",
         "12.00 s Bottom Drawer OnUnlock", "12.00 s Bottom Drawer OnOpen"});
    // The key had one use and the brick was thrown: the saved slots are all empty.
    const lantern::test::ProcessOutcome dump = lantern::test::RunStillhouse(
        {"save", "dump", (s_data->Path() / "SomeData/d.snap").string()});
    // An empty Id marks an empty slot; this matches the first slot of the saved inventory, and the
    // next check rules the key out of the whole dump.
    EXPECT_THAT(dump.output,
                HasSubstr("\"Inventory._savedItems\", \"Data\": {\"ItemState[]\": [{\"Id\": \"\""));
    EXPECT_THAT(dump.output, Not(HasSubstr("\"Id\": \"Key\"")));
}

TEST_F(InteractionDemo, TheSwitchTurnsTheLampOnAndTheThrownBrickBreaksTheGlass) {
    // The mass line is what the breakable interaction logs for a hit, so the brick has struck
    // before the save begins.
    ExpectInOrder(s_run.output,
                  {"looking at Light Switch", "13.60 s Light Switch OnOpen", "Lamp: the lamp is on",
                   "14.20 s Message Line: \"Кирпич\"", "[mass:'2.00']", "Save Demo: saving"});
}

// The poses are those of the opened objects, for example both drawers pulled out to z = -0.35 and
// both doors turned by 100 degrees. They have to come back without the events that first led to
// them.
TEST_F(InteractionDemo, AfterTheLoadEveryObjectIsPosedAsItWasAndNothingReplays) {
    const std::string afterLoad = After("Save Demo: loading the save");
    ExpectInOrder(
        afterLoad,
        {"Lamp: the lamp is on",
         "Top Drawer: open, unlocked, at (0.00, 0.00, -0.35) turned (0.0, 0.0, 0.0)",
         "Bottom Drawer: open, unlocked, at (0.00, 0.00, -0.35) turned (0.0, 0.0, 0.0)",
         "Wardrobe Door: open, unlocked, at (-0.60, 0.00, -0.31) turned (0.0, 100.0, 0.0)",
         "Hall Door: open, unlocked, at (0.45, 0.00, 3.04) turned (0.0, 100.0, 0.0)",
         "Light Switch: open, unlocked, at (1.75, 1.25, 2.97) turned (30.0, 0.0, 0.0)"});
    // Until the player acts again at 19 s, no interactable raises anything.
    const std::string quiet = afterLoad.substr(0, afterLoad.find("19.06 s"));
    // The leading space fits the log format, in which an event follows the object's name. Were the
    // 19.06 s mark missing, the search would run to the end of the log and trip over the
    // wardrobe's OnClose at 20.00 s.
    for (const char* event : {" OnOpen", " OnClose", " OnUnlock", " OnInteract"}) {
        EXPECT_THAT(quiet, Not(HasSubstr(event))) << quiet;
    }
}

// A lock that returns does not move the door: the use at 22.00 s only gives OnInteract and the
// refusal message, and no OnClose of the hall door may appear anywhere after the load.
TEST_F(InteractionDemo, ClosingTheWardrobeAfterTheLoadLocksTheOpenHallDoorAgain) {
    const std::string afterLoad = After("Save Demo: loading the save");
    ExpectInOrder(afterLoad, {"20.00 s Wardrobe Door OnClose", "looking at Hall Door",
                              "22.00 s Hall Door OnInteract",
                              "22.00 s Message Line: \"Дверь не поддаётся, пока шкаф закрыт.\""});
    EXPECT_THAT(afterLoad, Not(HasSubstr("Hall Door OnClose")));
}

// Runs outside the fixture because it needs other input and the touch option. The wardrobe is not
// opened first, so the tap at 0.60 s is expected to raise OnInteract on the hall door, not to open
// it.
TEST(InteractionDemoTouch, AShortTapUsesWhatIsUnderItAndALongPressDoesNot) {
    lantern::test::TempDir data;
    const lantern::test::ProcessOutcome run =
        lantern::test::RunHeadless({.scene = "InteractionDemo",
                                    .seconds = "2.5",
                                    .dt = "0.02",
                                    .seed = "1",
                                    .input = "content/input/interaction_demo_touch.txt",
                                    .dataDir = data.Path(),
                                    .options = {"--touch"}});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("0.60 s Hall Door OnInteract"));
    // Bound to the exact time stamp: it rules out an interaction at 1.90 s, while the one from the
    // tap at 0.60 s must be there.
    EXPECT_THAT(run.output, Not(HasSubstr("1.90 s Hall Door OnInteract")));
    EXPECT_THAT(run.output, Not(HasSubstr("looking at Hall Door")));  // no hover on touch
}

}  // namespace
