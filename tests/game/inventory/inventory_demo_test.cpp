// The inventory demo end to end: the stillhouse program plays content/scenes/InventoryDemo with
// the scripted input of content/input/inventory_demo.txt (keys, wheel and mouse through the
// player's input and the bar), saves, changes the slots and loads; the save file is read back by
// the platform's own serializer (the Mono peer).

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/log_order.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using lantern::test::ExpectInOrder;
using ::testing::HasSubstr;
using ::testing::Not;

// One headless playthrough serves the whole suite: the program runs once before the first test,
// and the tests then read its log or its save file without changing either. They can therefore run
// alone or in any order, but a change to the scripted input can shift the times that several of
// them quote.
class InventoryDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The directory has to exist before the run, which gets its path as the data directory.
        // The fixed step and seed go with the exact times quoted below: 14 s at 0.02 s is 700
        // steps.
        s_data = std::make_unique<lantern::test::TempDir>();
        s_run = lantern::test::RunHeadless({.scene = "InventoryDemo",
                                            .seconds = "14",
                                            .dt = "0.02",
                                            .seed = "1",
                                            .input = "content/input/inventory_demo.txt",
                                            .dataDir = s_data->Path()});
    }
    static void TearDownTestSuite() { s_data.reset(); }

    static std::string After(const std::string& from) {
        return lantern::test::LogAfter(s_run.output, from);
    }
    static std::filesystem::path SaveFile() { return s_data->Path() / "SomeData/d.snap"; }

    static lantern::test::ProcessOutcome s_run;
    static std::unique_ptr<lantern::test::TempDir> s_data;
};

// Static data members declared in the class need these definitions outside it, or the program does
// not link.
lantern::test::ProcessOutcome InventoryDemo::s_run;
std::unique_ptr<lantern::test::TempDir> InventoryDemo::s_data;

TEST_F(InventoryDemo, RunsWithoutErrors) {
    EXPECT_EQ(s_run.status, 0) << s_run.output;
    EXPECT_EQ(s_run.errors, "") << s_run.output;
}

TEST_F(InventoryDemo, FourItemsArePickedUpAndTheFifthIsRefusedOnTheMessageLine) {
    // The number in brackets is the item's usage count, -1 for these level items. The fifth
    // pick-up at 2.00 s yields only the message.
    ExpectInOrder(s_run.output,
                  {"0.40 s slots: Knife(-1) | - | - | -", "0.40 s Message Line: \"Нож\"",
                   "0.80 s slots: Knife(-1) | Whetstone(-1) | - | -",
                   "1.20 s slots: Knife(-1) | Whetstone(-1) | Stick(-1) | -",
                   "1.60 s slots: Knife(-1) | Whetstone(-1) | Stick(-1) | Brick(-1)",
                   "2.00 s Message Line: \"Недостаточно места в инвентаре\""});
    // The ShovelHead stayed on the rack until a slot was free.
    const std::string before = s_run.output.substr(0, s_run.output.find("6.20 s slots:"));
    // If the 6.20 s line were absent, find would return npos and the whole log would be searched,
    // so the later ShovelHead(-1) at 7.30 s would fail the test.
    EXPECT_THAT(before, Not(HasSubstr("ShovelHead(")));
}

TEST_F(InventoryDemo, TheKeysAndTheWheelSelectAndShowTheItemsName) {
    // The log counts slots from 1, while the bar's SelectedSlot() counts from 0. The last two
    // steps are wraps: from slot 4 on to slot 1, and from slot 1 back to slot 4.
    ExpectInOrder(s_run.output,
                  {"2.60 s selected slot 2 (Whetstone)",
                   "2.60 s Message Line: \"Точильный камень\"", "2.90 s selected slot 4 (Brick)",
                   "3.20 s selected slot 1 (Knife)", "3.50 s selected slot 4 (Brick)"});
}

TEST_F(InventoryDemo, TheAimedBrickLandsWhereThePreviewedArcMetTheWall) {
    ExpectInOrder(s_run.output,
                  {"aiming begins: the arc hits (",
                   "6.20 s slots: Knife(-1) | "
                   "Whetstone(-1) | Stick(-1) | -",
                   "6.20 s aiming ends: the arc hits (", "Brick landed on Back Wall"});
    std::smatch m;
    // Groups 1 to 3 are the previewed hit point, 4 to 6 the landing point and 7 the distance
    // between them. [\s\S]* is used because a dot does not cross line ends.
    const std::regex landed(
        R"(aiming ends: the arc hits \(([-\d.]+), ([-\d.]+), ([-\d.]+)\)[\s\S]*Brick landed on Back )"
        R"(Wall at \(([-\d.]+), ([-\d.]+), ([-\d.]+)\), ([\d.]+) m from the previewed hit point)");
    // This must stop the test on a mismatch: the groups would be empty and std::stof would throw
    // on them.
    ASSERT_TRUE(std::regex_search(s_run.output, m, landed)) << s_run.output;
    EXPECT_NEAR(std::stof(m[3]), 4.2f, 1e-3f);  // the arc meets the wall's face
    EXPECT_LT(std::stof(m[7]), 0.04f);          // the body lands within a few centimetres
    EXPECT_NEAR(std::stof(m[4]), std::stof(m[1]), 0.04f);
    EXPECT_NEAR(std::stof(m[5]), std::stof(m[2]), 0.04f);
}

TEST_F(InventoryDemo, DraggingSwapsAndCombinesInEitherOrder) {
    // Both ingredients leave before the result goes in, so it takes the lowest free slot and not
    // the drop target. ShovelHead from slot 3 onto Stick in slot 4 gives a Shovel in slot 2, free
    // since the Whetstone was used.
    ExpectInOrder(s_run.output,
                  {"6.80 s slots: Knife(-1) | Whetstone(-1) | - | Stick(-1)",
                   "7.30 s slots: Knife(-1) | Whetstone(-1) | ShovelHead(-1) | Stick(-1)",
                   // Knife onto Whetstone: the row's own order.
                   "8.10 s slots: SharpKnife(1) | - | ShovelHead(-1) | Stick(-1)",
                   // ShovelHead onto Stick: the row reads Stick + ShovelHead.
                   "8.60 s slots: SharpKnife(1) | Shovel(1) | - | -"});
}

TEST_F(InventoryDemo, TheSaveFileHoldsTheSlotsAsThePlatformsSerializerReadsThem) {
    ExpectInOrder(s_run.output, {"9.70 s Cabinet OnUnlock",
                                 "9.70 s slots: SharpKnife(1) | Shovel(1) | Binoculars(2) | -",
                                 "Save Demo: saving"});
    const std::string mono = STILLHOUSE_MONO;
    // A missing peer fails the test instead of skipping it, so the file format cannot go unchecked
    // unnoticed.
    ASSERT_TRUE(std::filesystem::exists(mono) && std::filesystem::exists(STILLHOUSE_SAVE_PEER))
        << "mono or the save file peer is missing (scripts/setup installs Mono)";
    const lantern::test::ProcessOutcome peer =
        lantern::test::RunProcess({mono, STILLHOUSE_SAVE_PEER, "slots", SaveFile().string()});
    ASSERT_EQ(peer.status, 0) << peer.output;
    // Made by combining: no scene object, so no ItemGuid. The Binoculars are the level's own.
    std::smatch m;
    // The text after @ is the ItemGuid. A space straight after it means an empty one, as for the
    // two combined items, while the Binoculars must have 36 characters, captured for the
    // comparison with the scene.
    const std::regex slots(
        R"(Inventory\._savedItems: SharpKnife\(1\)@ \| Shovel\(1\)@ \| Binoculars\(2\)@([0-9a-f-]{36}) \| -)");
    ASSERT_TRUE(std::regex_search(peer.output, m, slots)) << peer.output;
    std::ifstream scene(lantern::test::SourceDir() / "content/scenes/InventoryDemo.json");
    std::stringstream text;
    text << scene.rdbuf();
    const std::string sceneText = text.str();
    const auto binoculars = sceneText.find("\"id\": \"binoculars\"");
    ASSERT_NE(binoculars, std::string::npos);
    // Both searches start at the binoculars id. Equal positions tie the saved Guid to the first
    // saveableParameters block after that id, so the same Guid further down, on another object,
    // does not pass.
    EXPECT_EQ(
        sceneText.find("\"saveableParameters\": {\"Guid\": \"" + m[1].str() + "\"", binoculars),
        sceneText.find("\"saveableParameters\"", binoculars));
}

TEST_F(InventoryDemo, TheLoadBringsBackTheSavedSlotsWithTheirUsageCounts) {
    // Between the save and the load the SharpKnife was thrown and the Shovel moved.
    ExpectInOrder(
        s_run.output,
        {"Save Demo: saving", "11.00 s slots: - | Shovel(1) | Binoculars(2) | -",
         "SharpKnife landed on Back Wall", "11.60 s slots: - | - | Binoculars(2) | Shovel(1)",
         "Save Demo: loading the save"});
    // The search is limited to the log after the load because the same slots line was already
    // printed at 9.70 s, before the save.
    ExpectInOrder(
        After("Save Demo: loading the save"),
        {"Cabinet: open, unlocked", "slots: SharpKnife(1) | Shovel(1) | Binoculars(2) | -",
         "selected slot 3 (Binoculars)"});
}

}  // namespace
