// The inventory model: pick-up into the lowest free slot, the full inventory, swaps and
// combinations in either order, throws with their start speeds, usage counts, and the slots
// through a save and a reload.

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "engine/physics/rigid_body.h"
#include "engine/ui/styled_text.h"
#include "game/inventory/item_display_manager.h"
#include "game/inventory/item_id.h"
#include "game/saving/save_file_codec.h"
#include "game/saving/save_system.h"
#include "game/saving/saveable_object.h"
#include "support/inventory_fixture.h"

namespace stillhouse::test {
namespace {

using Ferrowin::InventorySystem::Item;
using Ferrowin::InventorySystem::ItemId;
using Ferrowin::InventorySystem::ItemSlots;
using Ferrowin::InventorySystem::ItemState;
using testing::ElementsAre;
using testing::HasSubstr;

// Each row is checked through Equals(ItemId) and, where the other id is set, through the plain
// string form too. Case and trailing spaces count, and an unset id equals another unset one but
// not an empty string.
TEST(ItemId, ComparesOrdinallyAndTellsUnsetFromEmpty) {
    struct Case {
        ItemId id;
        ItemId other;
        bool equal;
    } cases[] = {
        {ItemId("Knife"), ItemId("Knife"), true},
        {ItemId("Knife"), ItemId("knife"), false},
        {ItemId("Knife"), ItemId("Knife "), false},
        {ItemId(), ItemId(), true},
        {ItemId(), ItemId(""), false},
        {ItemId(""), ItemId(""), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.id.Equals(c.other), c.equal)
            << std::string(c.id) << " / " << std::string(c.other);
        // The row whose other id is unset has no string to dereference, so only the first form is
        // checked for it.
        if (c.other.Id) {
            EXPECT_EQ(c.id.Equals(*c.other.Id), c.equal);
        }
    }
    // Unset and empty differ only under Equals: converted to a string, an unset id gives "" as
    // well.
    EXPECT_EQ(std::string(ItemId()), "");
    EXPECT_TRUE(ItemId("").IsEmpty());
}

// The initialiser order is id, guid, count, whereas the text puts the guid first. Swapping the
// first two fields would still compile, as both are given as strings, and this text would show it.
TEST(ItemState, EmptyAndTextForms) {
    EXPECT_EQ(ItemState::Empty(), (ItemState{"", "", 0}));
    EXPECT_EQ(ItemState::Empty().ToString(), "Empty Item");
    EXPECT_EQ((ItemState{"Knife", "g-1", 3}).ToString(),
              "itemGuid: 'g-1', id: 'Knife', usageCount: '3'");
}

// Use() lowers the count by one and returns true only when that brings it to exactly 0. So 1
// becomes 0 and reports the last use, while 0 becomes -1 and -1 becomes -2 without a report.
TEST(Item, UseCountsDownAndReportsOnlyTheLastUse) {
    struct Case {
        int count;
        bool last;
        int left;
    } cases[] = {{1, true, 0}, {3, false, 2}, {-1, false, -2}, {0, false, -1}};
    for (const Case& c : cases) {
        Item item;
        item.usageCount.Value = c.count;
        EXPECT_EQ(item.Use(), c.last) << c.count;
        EXPECT_EQ(item.usageCount.Value, c.left) << c.count;
    }
    // A new item starts below zero, so counting down moves it away from 0 and its uses do not
    // report a last one.
    EXPECT_EQ(Item().usageCount.Value, -1);
}

// These tests call the inventory directly, without pointer or key input, so a failure here points
// at the model and not at the bar's handling of events. Each test loads its own scene before it
// touches Inv().
class InventoryTest : public InventoryFixture {
protected:
    /// Five level items lying about; none carried.
    void LoadFiveItems() {
        // A failed ASSERT in a helper leaves only the helper, not the calling test, which would
        // carry on without a loaded scene.
        ASSERT_TRUE(Load(Scene(LevelItem("Knife1", "Knife", "[1, 0, 2]") + "," +
                               LevelItem("Whetstone1", "Whetstone", "[2, 0, 2]") + "," +
                               LevelItem("Stick1", "Stick", "[3, 0, 2]") + "," +
                               LevelItem("Brick1", "Brick", "[4, 0, 2]") + "," +
                               LevelItem("ShovelHead1", "ShovelHead", "[5, 0, 2]"))));
    }

    /// Counts the inventory's updates from now on.
    int& CountUpdates() {
        // Each call adds one more listener and leaves the count as it is. Call it once per loaded
        // inventory, or every update counts twice, and reset the count when loading again within a
        // test.
        Inv().OnInventoryUpdated.Add([this](const ItemSlots&) { ++updates; });
        return updates;
    }

    // Kept in the fixture because the listener captures `this` and can be raised after
    // CountUpdates() has returned.
    int updates = 0;
};

TEST_F(InventoryTest, TheSlotCountIsTheNumberOfSlotWidgetsAndStartsEmpty) {
    ASSERT_TRUE(Load(Scene("")));
    EXPECT_EQ(Inv().ItemCount(), 4);
    EXPECT_THAT(Slots(), ElementsAre("", "", "", ""));
    // The global instance has to be the inventory of the scene just loaded.
    EXPECT_EQ(Ferrowin::InventorySystem::Inventory::Instance.Get(), &Inv());
}

// Covers the order of filling, the refusal with nothing changed, and the reuse of freed slots.
TEST_F(InventoryTest, PickUpsFillTheLowestEmptySlotAndAFifthIsRefused) {
    LoadFiveItems();
    auto& inv = Inv();
    for (const char* name : {"Knife1", "Whetstone1", "Stick1", "Brick1"})
        EXPECT_TRUE(inv.AddItem(&ItemOn(name)));
    EXPECT_THAT(Slots(), ElementsAre("Knife", "Whetstone", "Stick", "Brick"));
    lantern::GameObject& knife = ItemOn("Knife1").GetGameObject();
    // A carried item is switched off and hung under the holder at its origin, not destroyed, so
    // the same object can be thrown or loaded later.
    EXPECT_FALSE(knife.ActiveSelf());
    EXPECT_EQ(knife.GetTransform().Parent(), &Object("Holder")->GetTransform());
    EXPECT_EQ(knife.GetTransform().LocalPosition(), lantern::Vector3::Zero());

    int failed = 0;
    // Both listeners are added after the four pick-ups, so the counts belong to the refused fifth
    // alone.
    inv.OnItemFailedPickUp.Add([&] { ++failed; });
    int& updated = CountUpdates();
    Item& fifth = ItemOn("ShovelHead1");
    EXPECT_FALSE(inv.AddItem(&fifth));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(updated, 0);
    EXPECT_THAT(Slots(), ElementsAre("Knife", "Whetstone", "Stick", "Brick"));
    // A refused item keeps its place in the scene: still active and without a parent.
    EXPECT_TRUE(fifth.GetGameObject().ActiveSelf());
    EXPECT_EQ(fifth.GetTransform().Parent(), nullptr);

    // The second argument is false: the item leaves its slot without being thrown. With slots 0
    // and 2 free, the next pick-up goes into 0.
    inv.RemoveItem(0, false);
    inv.RemoveItem(2, false);
    EXPECT_TRUE(inv.AddItem(&fifth));
    EXPECT_THAT(Slots(), ElementsAre("ShovelHead", "Whetstone", "", "Brick"));
    // Used-up items stay inactive under the holder.
    EXPECT_FALSE(knife.ActiveSelf());
    EXPECT_EQ(knife.GetTransform().Parent(), &Object("Holder")->GetTransform());
}

TEST_F(InventoryTest, MovingOntoAnEmptySlotSwapsEitherWay) {
    LoadFiveItems();
    auto& inv = Inv();
    inv.AddItem(&ItemOn("Knife1"));
    inv.AddItem(&ItemOn("Stick1"));
    // Slot 1 and the empty slot 3 trade contents, so the Stick ends up in 3 and slot 1 is empty.
    EXPECT_TRUE(inv.MoveItem(1, 3));
    EXPECT_THAT(Slots(), ElementsAre("Knife", "", "", "Stick"));
    EXPECT_TRUE(inv.MoveItem(2, 0));  // an empty slot dragged onto an item
    EXPECT_THAT(Slots(), ElementsAre("", "", "Knife", "Stick"));
    {
        lantern::test::LogCapture log;
        // With 4 slots the valid indices are 0 to 3. An index outside them gives false and one
        // error line, and the slots stay as they were.
        EXPECT_FALSE(inv.MoveItem(0, 4));
        EXPECT_THAT(log.Errors(),
                    ElementsAre("[Inventory.MoveItem] Slot 4 is outside the 4 slots"));
    }
    EXPECT_THAT(Slots(), ElementsAre("", "", "Knife", "Stick"));
}

TEST_F(InventoryTest, CombiningWorksInEitherOrderAndTheResultTakesTheLowestFreeSlot) {
    // Each round loads the scene afresh. The Knife lies in slot 1 and the Whetstone in 3, then the
    // other way round, and the same move from 1 to 3 must give the same result.
    for (bool knifeFirst : {true, false}) {
        LoadFiveItems();
        auto& inv = Inv();
        inv.AddItem(&ItemOn("Brick1"));
        inv.AddItem(&ItemOn(knifeFirst ? "Knife1" : "Whetstone1"));
        inv.AddItem(&ItemOn("Stick1"));
        inv.AddItem(&ItemOn(knifeFirst ? "Whetstone1" : "Knife1"));
        int& updated = CountUpdates();
        // The counter is a fixture member and still holds 3 from the first round; without the
        // reset the second would end at 6.
        updated = 0;
        lantern::test::LogCapture log;
        // Writing the updates to the log puts them in one sequence with the special event's own
        // line, so their order can be compared.
        inv.OnInventoryUpdated.Add([](const ItemSlots&) { lantern::Log::Info("updated"); });
        EXPECT_TRUE(inv.MoveItem(1, 3));
        // Slots 1 and 3 are both free once the ingredients are gone, and the result takes 1
        // although the drop was on 3.
        EXPECT_THAT(Slots(), ElementsAre("Brick", "SharpKnife", "Stick", "")) << knifeFirst;
        EXPECT_EQ(updated, 3);  // two removals, one addition
        // The special event comes once, before the ingredients leave.
        auto infos = log.Infos();
        // MoveItem's own log lines are dropped so that the comparison covers only the events.
        std::erase_if(infos, [](const std::string& line) {
            return line.rfind("[Inventory.MoveItem]", 0) == 0;
        });
        EXPECT_THAT(infos,
                    ElementsAre("Player: sharp knife made", "updated", "updated", "updated"));
        Item* made = inv.Items()[1].Get();
        ASSERT_NE(made, nullptr);
        EXPECT_FALSE(made->GetGameObject().ActiveSelf());
        EXPECT_EQ(made->GetTransform().Parent(), &Object("Holder")->GetTransform());
        // The result is a new object, not the Knife renamed or reused.
        EXPECT_NE(&made->GetGameObject(), &ItemOn("Knife1").GetGameObject());
    }
}

TEST_F(InventoryTest, ItemsWithoutARowDoNotCombineAndARowMayMakeSeveralItems) {
    ASSERT_TRUE(Load(Scene(LevelItem("Knife1", "Knife", "[1, 0, 2]") + "," +
                           LevelItem("Stick1", "Stick", "[3, 0, 2]") + "," +
                           LevelItem("Brick1", "Brick", "[4, 0, 2]") + "," +
                           LevelItem("Board1", "Board", "[5, 0, 2]"))));
    auto& inv = Inv();
    inv.AddItem(&ItemOn("Knife1"));
    inv.AddItem(&ItemOn("Stick1"));
    int& updated = CountUpdates();
    // Without a matching row the move returns false and raises no update, and the two items do not
    // swap either: a swap needs an empty slot.
    EXPECT_FALSE(inv.MoveItem(0, 1));
    EXPECT_EQ(updated, 0);
    EXPECT_THAT(Slots(), ElementsAre("Knife", "Stick", "", ""));

    // Brick + Board make a Stick and a Knife: with one free slot after the removals of two,
    // the second result does not fit and stays in the scene, active, where its template is.
    inv.AddItem(&ItemOn("Brick1"));
    inv.AddItem(&ItemOn("Board1"));
    inv.RemoveItem(0, false);
    int failed = 0;
    inv.OnItemFailedPickUp.Add([&] { ++failed; });
    // The Knife goes out of slot 0 and back into it, so all four slots are full again before the
    // combination. It also shows that a removed item can be picked up again.
    inv.AddItem(&ItemOn("Knife1"));
    // Brick and Board leave slots 2 and 3 first, which makes room for both results in the row's
    // order: Stick in 2, Knife in 3. No pick-up fails.
    EXPECT_TRUE(inv.MoveItem(2, 3));
    EXPECT_THAT(Slots(), ElementsAre("Knife", "Stick", "Stick", "Knife"));
    EXPECT_EQ(failed, 0);
}

TEST_F(InventoryTest, ABrokenTemplateAndARowNamingNoTemplateGiveOneErrorEachAndTheRestWorks) {
    // Both files must be written before LoadFiveItems(), since their errors are raised during the
    // load. The capture below is opened before it for the same reason.
    WriteFile("resources/Database/Coin.json",
              R"({"template": {"name": "Coin", "components": [
                  {"type": "Ferrowin.InventorySystem.Item", "id": "Coin"},
                  {"type": "Ferrowin.SavingSystem.SaveableObject"}]}})");
    WriteFile("data/Combos.json", R"({"type": "Ferrowin.InventorySystem.ItemCombinationConfig",
        "configs": [{"idName": "Gold", "itemA": "Knife", "itemB": "Brick", "results": ["Gold"]},
                    {"idName": "Coins", "itemA": "Stick", "itemB": "Brick", "results": ["Coin"]},
                    {"idName": "SharpKnife", "itemA": "Knife", "itemB": "Whetstone",
                     "results": ["SharpKnife"]}]})");
    lantern::test::LogCapture log;
    LoadFiveItems();
    // The Coin template is rejected first, so the row that makes Coins then finds no template and
    // is left out too. The sound SharpKnife row gets no error.
    EXPECT_THAT(
        log.Errors(),
        ElementsAre("[ItemDisplayManager] Item template 'Coin' is left out: no RigidBody, no "
                    "Collider",
                    "[Inventory] Combination row 0 (\"Gold\") names 'Gold' with no item template "
                    "in \"Database/\"; it is left out",
                    "[Inventory] Combination row 1 (\"Coins\") names 'Coin' with no item template "
                    "in \"Database/\"; it is left out"));
    // Cleared so that the last check sees only errors from the moves: the left-out rows are
    // reported at load and not again on use.
    log.Clear();
    auto& inv = Inv();
    for (const char* name : {"Knife1", "Brick1", "Whetstone1", "Stick1"})
        inv.AddItem(&ItemOn(name));
    EXPECT_FALSE(inv.MoveItem(0, 1));  // Knife + Brick: the row is left out, nothing is lost
    EXPECT_FALSE(inv.MoveItem(3, 1));  // Stick + Brick: likewise
    EXPECT_THAT(Slots(), ElementsAre("Knife", "Brick", "Whetstone", "Stick"));
    // Whetstone onto Knife frees slots 2 and 0, and the SharpKnife goes into 0.
    EXPECT_TRUE(inv.MoveItem(2, 0));
    EXPECT_THAT(Slots(), ElementsAre("SharpKnife", "Brick", "", "Stick"));
    EXPECT_THAT(log.Errors(), ElementsAre());
}

// The start speed is throw power times the item's own factor, divided by its mass. For the Brick
// an aimed throw gives 6 * 1.5 / 2 = 4.5, and a normal one 3 * 1 / 2 = 1.5, as the aiming factor
// does not apply.
TEST_F(InventoryTest, AThrowLeavesFromTheOriginAtPowerOverMass) {
    // Brick: mass 2, aimingThrowPower 1.5. `kinematic`: it lay kinematic (in a drawer).
    struct Case {
        bool aimed;
        float speed;
        bool kinematic;
    } cases[] = {{true, 4.5f, false}, {false, 1.5f, false}, {false, 1.5f, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(Scene(LevelItem("Brick1", "Brick", "[4, 0, 2]"))));
        auto& inv = Inv();
        lantern::Transform& origin = Object("ThrowRoot")->GetTransform();
        // Turning the origin shows that the throw follows its forward direction and not a fixed
        // world axis.
        origin.SetRotation(lantern::Quaternion::Euler(0, 90, 0));  // forward is +x
        // Set before the pick-up, so the item is carried while kinematic. The throw has to clear
        // the flag, because a kinematic body is not moved by forces.
        ItemOn("Brick1").ItemRigidBody()->SetKinematic(c.kinematic);
        inv.AddItem(&ItemOn("Brick1"));
        if (c.aimed) {
            lantern::PointerEventData pointer;
            // Raising the bar's event directly switches the inventory to the aiming powers without
            // a press and the countdown. It has to come before RemoveItem, which does the throw.
            Bar().OnBeginAiming.Raise(pointer);
        }
        inv.RemoveItem(0, true);
        Item& brick = ItemOn("Brick1");
        EXPECT_TRUE(brick.GetGameObject().ActiveSelf());
        EXPECT_EQ(brick.GetTransform().Parent(), nullptr);
        EXPECT_LT((brick.GetTransform().Position() - lantern::Vector3(0, 1.5f, 0)).Magnitude(),
                  1e-5f);
        EXPECT_FALSE(brick.ItemRigidBody()->IsKinematic());
        // No step runs between the throw and this read, so gravity has not acted yet. That allows
        // the tight tolerance and a y of 0.
        const lantern::Vector3 v = brick.ItemRigidBody()->Velocity();
        EXPECT_NEAR(v.x, c.speed, 1e-4f) << c.aimed;
        EXPECT_NEAR(v.y, 0, 1e-4f);
        EXPECT_NEAR(v.z, 0, 1e-4f);
        EXPECT_THAT(Slots(), ElementsAre("", "", "", ""));
        if (c.aimed) {
            lantern::PointerEventData pointer;
            // Ends the aim begun above, so that the two events stay paired.
            Bar().OnEndAiming.Raise(pointer);
        }
    }
}

// Items placed under the holder in the scene go into the slots during the load, in their order
// there, without any AddItem call from the test.
TEST_F(InventoryTest, StartItemsUnderTheHolderArePickedUpAtCreation) {
    ASSERT_TRUE(Load(Scene("", LevelItem("StartKnife", "Knife", "[0, 0, 0]", true, true) + "," +
                                   LevelItem("StartStick", "Stick", "[0, 0, 0]", false, true))));
    EXPECT_THAT(Slots(), ElementsAre("Knife", "Stick", "", ""));
    EXPECT_FALSE(ItemOn("StartKnife").GetGameObject().ActiveSelf());
    // The bar shows them though it subscribed after they went in.
    EXPECT_EQ(Bar().Items()[0]->ItemID(), "Knife");
    EXPECT_EQ(Bar().Items()[1]->ItemID(), "Stick");
}

// Adds nothing to its base: it gives the save tests a suite name of their own while keeping
// LoadFiveItems() and the counter.
class InventorySaveTest : public InventoryTest {};

TEST_F(InventorySaveTest, SlotsComeBackWithTheirObjectsAndUsageCounts) {
    LoadFiveItems();
    auto& inv = Inv();
    inv.AddItem(&ItemOn("Knife1"));
    inv.AddItem(&ItemOn("Whetstone1"));
    inv.AddItem(&ItemOn("Stick1"));
    ASSERT_TRUE(inv.MoveItem(0, 1));  // a SharpKnife in slot 0, the Stick in 2
    inv.MoveItem(2, 3);
    inv.MoveItem(3, 2);  // the Stick in slot 2 again (two swaps)
    // The two counts differ from each other and from the default -1, so a lost or exchanged count
    // would show.
    inv.Items()[0]->usageCount.Value = 1;
    ItemOn("Stick1").usageCount.Value = 4;
    ASSERT_THAT(Slots(), ElementsAre("SharpKnife", "", "Stick", ""));
    Saver().Save();

    // Everything saved is changed before the load: the slots are cleared, a Brick takes the first
    // one, and the Stick's count goes from 4 to 9. What the checks find must therefore come from
    // the file.
    inv.ClearInventory();
    inv.AddItem(&ItemOn("Brick1"));
    ItemOn("Stick1").usageCount.Value = 9;
    Saver().Load();
    // The load needs some frames before its result is checked.
    Run(0.1);
    EXPECT_THAT(Slots(), ElementsAre("SharpKnife", "", "Stick", ""));
    // Fetched through Inv() again, because `inv` was bound before the load.
    Item* sharp = Inv().Items()[0].Get();
    Item* stick = Inv().Items()[2].Get();
    ASSERT_TRUE(sharp && stick);
    EXPECT_EQ(sharp->usageCount.Value, 1);
    EXPECT_EQ(stick->usageCount.Value, 4);
    EXPECT_EQ(stick->GetGameObject().Name(), "Stick1");  // the level's own object
    EXPECT_NE(sharp->GetGameObject().Name(), "");
    lantern::Transform* holder = &Object("Holder")->GetTransform();
    for (Item* item : {sharp, stick}) {
        EXPECT_FALSE(item->GetGameObject().ActiveSelf());
        EXPECT_EQ(item->GetTransform().Parent(), holder);
    }
    EXPECT_EQ(Bar().Items()[2]->ItemID(), "Stick");
    // The Brick was not in the saved slots: it stays where the reload put it.
    EXPECT_TRUE(ItemOn("Brick1").GetGameObject().ActiveSelf());
}

TEST_F(InventorySaveTest, ASavedEmptySlotEmptiesAStartItemAndExtraSavedSlotsAreDropped) {
    const std::string scene = Scene(LevelItem("Knife1", "Knife", "[1, 0, 2]"),
                                    LevelItem("StartStick", "Stick", "[0, 0, 0]", true, true));
    ASSERT_TRUE(Load(scene));
    ASSERT_THAT(Slots(), ElementsAre("Stick", "", "", ""));
    // Moves the start item out of slot 0 so that the Knife can take it. On a reload the Stick
    // would go into 0 again by itself, so the saved order has to win over the scene's.
    Inv().MoveItem(0, 1);
    Inv().AddItem(&ItemOn("Knife1"));
    ASSERT_THAT(Slots(), ElementsAre("Knife", "Stick", "", ""));
    Saver().Save();
    Saver().Load();
    Run(0.1);
    EXPECT_THAT(Slots(), ElementsAre("Knife", "Stick", "", ""));  // not the start item in 0

    // A save file whose slot array is longer than the bar: one error line, the rest loads.
    const std::string file = Ferrowin::SavingSystem::SaveSystem::SaveFilePath();
    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file is decoded, changed and encoded again with the game's own codec, so it stays valid
    // and only the number of slots is unusual.
    Ferrowin::SavingSystem::SaveReadResult read = Ferrowin::SavingSystem::ReadSaveFile(bytes);
    ASSERT_EQ(read.status, Ferrowin::SavingSystem::SaveReadStatus::Ok) << read.error;
    const Ferrowin::SavingSystem::SaveData* record = read.table.Find("inventory-slots");
    ASSERT_NE(record, nullptr);
    // The array is held through a shared pointer. Copying the pointer does not copy the states, so
    // the two entries added here also end up in read.table, which is written back below.
    auto states = std::get<Ferrowin::SavingSystem::ItemStateArray>(record->Data);
    // The first extra entry names the Guid of the Knife already saved in slot 0, so the load must
    // drop it and not move or double that Knife. With the empty one the array has 4 + 2 = 6
    // states.
    states->push_back(ItemState{"Knife", "obj-Knife1", -1});
    states->push_back(ItemState::Empty());
    {
        const std::vector<std::uint8_t> longer = Ferrowin::SavingSystem::WriteSaveFile(read.table);
        // Binary mode keeps the bytes unchanged, and trunc removes the old content first.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(longer.data()),
                  static_cast<std::streamsize>(longer.size()));
    }
    lantern::test::LogCapture log;
    Saver().Load();
    Run(0.1);
    EXPECT_THAT(log.Errors(), ElementsAre("[Inventory.HandleItemsLoaded] 6 saved slots for a bar "
                                          "of 4: the extra ones are left out"));
    EXPECT_THAT(Slots(), ElementsAre("Knife", "Stick", "", ""));
}

TEST_F(InventorySaveTest, ASavedSlotWithoutAnItemGuidIsMadeFromItsTemplate) {
    // The level's Knife has no Guid of its own; the saved Knife (made at run time) has none
    // either: the load makes a new Knife and leaves the level's one where it lies.
    std::string knife = LevelItem("Knife1", "Knife", "[1, 0, 2]");
    // Blanks the Guid in the scene text. If the helper stopped writing this Guid, find would
    // return npos and replace would throw, so the test could not pass by accident.
    knife.replace(knife.find("\"obj-Knife1\""), std::string("\"obj-Knife1\"").size(), "\"\"");
    ASSERT_TRUE(Load(Scene(knife)));
    // Saved with empty slots merely to get a valid file, whose slot record is then replaced by
    // hand.
    Saver().Save();
    const std::string file = Ferrowin::SavingSystem::SaveSystem::SaveFilePath();
    Ferrowin::SavingSystem::SaveReadResult read = Ferrowin::SavingSystem::ReadSaveFile([&] {
        std::ifstream in(file, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }());
    ASSERT_EQ(read.status, Ferrowin::SavingSystem::SaveReadStatus::Ok) << read.error;
    const Ferrowin::SavingSystem::SaveData* record = read.table.Find("inventory-slots");
    ASSERT_NE(record, nullptr);
    // Keeps the record's field name and swaps in four states, as many as the bar has slots. The
    // Knife has an empty guid and a count of 2, which the new item must carry.
    read.table.Set(
        "inventory-slots",
        {record->FieldName,
         std::make_shared<std::vector<ItemState>>(std::vector<ItemState>{
             {"Knife", "", 2}, ItemState::Empty(), ItemState::Empty(), ItemState::Empty()})});
    {
        const std::vector<std::uint8_t> bytes = Ferrowin::SavingSystem::WriteSaveFile(read.table);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    Saver().Load();
    Run(0.1);
    ASSERT_THAT(Slots(), ElementsAre("Knife", "", "", ""));
    // Compared by object and not by name, since both are Knives: the one in the slot must not be
    // the level's own.
    EXPECT_NE(&Inv().Items()[0]->GetGameObject(), Object("Knife1"));
    EXPECT_EQ(Inv().Items()[0]->usageCount.Value, 2);
    // On failure the message names the slot's object and the parent of the level's Knife, which
    // tells whether the load took it under the holder.
    EXPECT_TRUE(Object("Knife1")->ActiveSelf())
        << Inv().Items()[0]->GetGameObject().Name() << " parent "
        << (Object("Knife1")->GetTransform().Parent()
                ? Object("Knife1")->GetTransform().Parent()->GetGameObject().Name()
                : "none");
}

}  // namespace
}  // namespace stillhouse::test
