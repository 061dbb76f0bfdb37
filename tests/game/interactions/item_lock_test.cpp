// Interactables and the inventory: locks that need the selected item, its uses, pick-ups,
// messages for the selected item, a save and load of opened objects, and the reports of item
// ids that no template carries.

#include <gmock/gmock.h>

#include "engine/anim/animation_clip.h"
#include "engine/input/input_event.h"
#include "engine/runtime/content_check.h"
#include "engine/ui/styled_text.h"
#include "game/interactions/interactable.h"
#include "game/interactions/interaction_check.h"
#include "game/interactions/register_interactions.h"
#include "support/inventory_fixture.h"

namespace stillhouse::test {
namespace {

using Ferrowin::Interactions::Interactable;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Plays interactables against the inventory in scenes assembled from JSON strings. The constructor
// writes the clip and the item templates that those scenes name, so it has to finish before a
// scene is loaded. From there a test usually picks the key and the coin up through their own
// Interactables, selects a slot with a number key and uses the door, then reads the lock state,
// the slots, the message line or the log. Slot numbers follow the order of the pick-ups, so
// picking up comes before selecting. Recorders append to one shared event list and must be
// attached after the load, because they subscribe to objects of the loaded world.
class ItemLockTest : public InventoryFixture {
protected:
    ItemLockTest() {
        Ferrowin::RegisterGameInteractions();
        // The cache is reached through a static call and so outlives a single fixture. Emptying it
        // keeps a clip cached under the same path by an earlier test from being used in place of
        // the one written next.
        lantern::AnimationClip::ClearCache();
        WriteFile(
            "anim/Open.json",
            R"({"length": 1, "tracks": [{"path": "", "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]})");
        // The template itself carries an Interactable, which is what lets a level copy be picked
        // up by calling Interact on it. Locks and messages compare against the item id "Key".
        WriteFile(
            "resources/Database/Key.json",
            ItemTemplate("Key", 0.1f, 1, R"(, {"type": "Ferrowin.Interactions.Interactable"})"));
        WriteFile(
            "resources/Database/Coin.json",
            ItemTemplate("Coin", 0.1f, 1, R"(, {"type": "Ferrowin.Interactions.Interactable"})"));
    }

    /// The inventory scene with a "Door" whose Interactable has `fields`, a level key and coin
    /// with a usage count of `uses` on the key, and `extra` objects.
    bool LoadDoor(const std::string& fields, int uses = -1, const std::string& extra = "",
                  const std::string& doorExtra = "") {
        // `fields` lands right behind a comma and must therefore hold at least one property.
        // `doorExtra` and `extra` follow finished elements, so each is either empty or starts with
        // its own comma.
        return Load(Scene(
            R"({"name": "Door", "components": [{"type": "Ferrowin.Interactions.Interactable", )" +
            fields + "}" + doorExtra + "]}," + KeyObject(uses) + "," +
            R"({"name": "Coin1", "template": "resources/Database/Coin", "components": [
                               {"type": "Ferrowin.SavingSystem.SaveableObject", "saveableParameters": {"Guid": "obj-coin"}}]})" +
            extra));
    }
    // The count set here on the level object is what the unlocks draw from. A value of -1 never
    // runs out: the key is still in its slot after two unlocks in the table of use cases.
    static std::string KeyObject(int uses) {
        return R"({"name": "Key1", "template": "resources/Database/Key", "components": [
                   {"type": "Ferrowin.SavingSystem.SaveableObject", "saveableParameters": {"Guid": "obj-key"}},
                   {"type": "Ferrowin.InventorySystem.Item", "usageCount": {"Guid": "key-uses", "Value": )" +
               std::to_string(uses) + "}}]}";
    }
    Interactable& Door(const std::string& name = "Door") { return Get<Interactable>(name); }
    // Each handler copies `name` but reaches the list through `this`. Entries appear in the order
    // in which this recorder hears the events, which is after handlers that subscribed earlier.
    void Record(const std::string& name) {
        auto& door = Door(name);
        door.OnInteract.Add([this, name] { events.push_back(name + ".OnInteract"); });
        door.OnOpen.Add([this, name] { events.push_back(name + ".OnOpen"); });
        door.OnClose.Add([this, name] { events.push_back(name + ".OnClose"); });
        door.OnUnlock.Add([this, name] { events.push_back(name + ".OnUnlock"); });
    }
    /// Picks both items up through their Interactables (key in slot 0, coin in slot 1).
    void PickUpBoth() {
        Door("Key1").Interact();
        Door("Coin1").Interact();
        world->Step(kDt);
    }
    // Press and release go into separate frames, so one frame sees the key down and the next
    // selection starts from a released key. Alpha1 selects slot 0 and Alpha2 slot 1.
    void Select(lantern::Key key) {
        Input().Push(lantern::InputEvent::KeyDown(key));
        world->Step(kDt);
        Input().Push(lantern::InputEvent::KeyUp(key));
        world->Step(kDt);
    }
    std::string MessageLine() { return Get<lantern::StyledText>("Message").text; }

    std::vector<std::string> events;
};

// A single Interact yields three entries. Opening raises OnOpen, whose first listener takes the
// item and raises an OnInteract of its own; then the recorder hears OnOpen, and last comes the
// OnInteract that ends an ordinary use.
TEST_F(ItemLockTest, APickUpGoesIntoTheInventoryNeverStaysOpenAndRaisesOnInteractTwice) {
    ASSERT_TRUE(LoadDoor(R"("_lockedAtStart": true)"));
    Record("Key1");
    Door("Key1").Interact();
    EXPECT_THAT(Slots(), ElementsAre("Key", "", "", ""));
    // The pick-up handler listens first (subscribed when the object was enabled): its
    // OnInteract comes before this recorder hears OnOpen.
    EXPECT_THAT(events, ElementsAre("Key1.OnInteract", "Key1.OnOpen", "Key1.OnInteract"));
    // Closed and inactive is the end state of a successful pick-up, although OnOpen was raised on
    // the way.
    EXPECT_FALSE(Door("Key1").IsOpened());
    EXPECT_FALSE(Object("Key1")->ActiveSelf());
}

TEST_F(ItemLockTest, WithAFullInventoryThePickUpStaysInTheLevelAndCanBeTriedAgain) {
    ASSERT_TRUE(LoadDoor(R"("_lockedAtStart": true)"));
    auto& inventory = Inv();
    // Four copies of the coin take all four slots, so the key finds no room. Copies are used
    // because the level holds only one coin.
    for (int i = 0; i < 4; ++i) {
        auto& copy = world->Instantiate(*Object("Coin1"));
        EXPECT_TRUE(inventory.AddItem(copy.GetComponent<Ferrowin::InventorySystem::Item>()));
    }
    Door("Key1").Interact();
    EXPECT_TRUE(Object("Key1")->ActiveSelf());
    // The refused item has to end up closed. Were it left open, the next Interact would close it
    // instead of trying the pick-up again.
    EXPECT_FALSE(Door("Key1").IsOpened());
    // Only slot 2 becomes free, so the key must turn up at exactly that index on the second try.
    inventory.RemoveItem(2, false);
    Door("Key1").Interact();
    EXPECT_EQ(Slots()[2], "Key");
}

TEST_F(ItemLockTest, TheRequiredItemMustBeTheSelectedOne) {
    ASSERT_TRUE(LoadDoor(R"("_lockedAtStart": true, "_itemIdRequiredToUnlock": "Key")"));
    PickUpBoth();
    Record("Door");
    Select(lantern::Key::Alpha2);  // the coin
    Door().Interact();
    EXPECT_TRUE(Door().IsLocked());
    // A refused try still raises OnInteract, but neither OnUnlock nor OnOpen.
    EXPECT_THAT(events, ElementsAre("Door.OnInteract"));
    events.clear();
    Select(lantern::Key::Alpha1);  // the key: unlock only, then open with the next use
    Door().Interact();
    EXPECT_FALSE(Door().IsLocked());
    EXPECT_FALSE(Door().IsOpened());
    Door().Interact();
    EXPECT_TRUE(Door().IsOpened());
    // Without "_openAfterUnlocking" the two steps take two uses: the first gives OnUnlock and
    // OnInteract, the second OnOpen and OnInteract.
    EXPECT_THAT(events,
                ElementsAre("Door.OnUnlock", "Door.OnInteract", "Door.OnOpen", "Door.OnInteract"));
}

// One row: the key's usage count at the start, then the four slots expected after the first and
// after the second door has been tried.
struct UseCase {
    int uses;
    std::vector<std::string> slotsAfterFirst;
    std::vector<std::string> slotsAfterSecond;
};

class ItemUseTest : public ItemLockTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(ItemUseTest, AnUnlockUsesTheItemAndTheLastUseEmptiesTheSelectedSlot) {
    const UseCase& c = GetParam();
    ASSERT_TRUE(LoadDoor(
        R"("_lockedAtStart": true, "_itemIdRequiredToUnlock": "Key")", c.uses,
        R"(, {"name": "Door2", "components": [{"type": "Ferrowin.Interactions.Interactable",
                              "_lockedAtStart": true, "_itemIdRequiredToUnlock": "Key"}]})"));
    // The coin is picked up as well, to show that slot 1 keeps its item when slot 0 empties;
    // nothing moves up.
    PickUpBoth();
    Select(lantern::Key::Alpha1);
    Door().Interact();
    EXPECT_THAT(Slots(), ::testing::ElementsAreArray(c.slotsAfterFirst));
    // In the row with one use the key is already gone here, so this try is made with an empty
    // selected slot and must leave the coin alone.
    Door("Door2").Interact();
    EXPECT_THAT(Slots(), ::testing::ElementsAreArray(c.slotsAfterSecond));
}

// With a count of 2 the first unlock leaves one use and the key stays; the second takes the last
// one and slot 0 becomes empty. With 1 that happens at the first door, and with -1 at neither.
INSTANTIATE_TEST_SUITE_P(
    Uses, ItemUseTest,
    ::testing::Values(UseCase{1, {"", "Coin", "", ""}, {"", "Coin", "", ""}},
                      UseCase{2, {"Key", "Coin", "", ""}, {"", "Coin", "", ""}},
                      UseCase{-1, {"Key", "Coin", "", ""}, {"Key", "Coin", "", ""}}));

TEST_F(ItemLockTest, ALockedTryShowsTheSelectedItemsMessageOrTheDefaultOneForThreeSeconds) {
    // The door asks for the key and for the switch. That makes it possible to fail with the right
    // item in hand, which is the only way to see the key's own message.
    ASSERT_TRUE(LoadDoor(
        R"("_lockedAtStart": true, "_itemIdRequiredToUnlock": "Key",
                          "_requiredInteractionsToUnlock": [{"Target": "switch"}])",
        -1,
        R"(, {"id": "switch", "name": "Switch", "components": [{"type": "Ferrowin.Interactions.Interactable"}]})",
        R"(, {"type": "Ferrowin.Interactions.MessageInteraction", "messages": [
                               {"itemId": "Key", "message": "Not yet"}, {"itemId": "", "message": "Locked"}]})"));
    Door().Interact();  // empty slot: the default row
    world->Step(kDt);
    EXPECT_EQ(MessageLine(), "Locked");
    PickUpBoth();
    Select(lantern::Key::Alpha1);
    Door().Interact();  // the key, but the switch is off
    world->Step(kDt);
    EXPECT_EQ(MessageLine(), "Not yet");
    // The message has to outlast 2.9 s and be gone 0.2 s later, which brackets the three-second
    // limit from both sides.
    Run(2.9);
    EXPECT_EQ(MessageLine(), "Not yet");
    Run(0.2);
    EXPECT_EQ(MessageLine(), "");
    Select(lantern::Key::Alpha2);  // the coin has no row
    Door().Interact();
    world->Step(kDt);
    // An item without a row of its own falls back to the row with the empty id, the same one an
    // empty slot gets.
    EXPECT_EQ(MessageLine(), "Locked");
    Door("Switch").Interact();
    Select(lantern::Key::Alpha1);
    // Waits until the "Locked" shown for the coin has run out. Otherwise the empty line expected
    // below would say nothing about the unlock.
    Run(3.1);
    Door().Interact();  // unlocks: no message
    world->Step(kDt);
    EXPECT_FALSE(Door().IsLocked());
    EXPECT_EQ(MessageLine(), "");
}

TEST_F(ItemLockTest, AfterALoadOpenedObjectsArePosedOpenAndNothingIsRaisedOrReplayed) {
    // The four states carry Guids of their own, so that each can be matched with its saved value
    // after the level is loaded again.
    const std::string door = R"("_lockedAtStart": true, "_openAfterUnlocking": true,
        "_isOpen": {"Guid": "door-open"}, "_isLocked": {"Guid": "door-locked"},
        "_hasOpened": {"Guid": "door-opened"}, "_hasUnlocked": {"Guid": "door-unlocked"})";
    // The log component sits on the door itself, so a line written by either event starts with
    // "Door: ". The check after the load looks for that prefix.
    const std::string moves =
        R"(, {"type": "Lantern.Animation", "clip": "anim/Open", "clips": ["anim/Open"]},
        {"type": "Ferrowin.Interactions.Animations.AnimationInteraction", "_animationOpen": "Open"},
        {"type": "Lantern.DebugLog"},
        {"type": "Ferrowin.Interactions.EventInteraction",
         "onOpenBeginEvent": [{"target": "door", "component": "Lantern.DebugLog", "call": "Log", "arg": "opens"}],
         "onUnlockEvent": [{"target": "door", "component": "Lantern.DebugLog", "call": "Log", "arg": "unlocks"}]})";
    const std::string scene = Scene(R"({"id": "door", "name": "Door", "components": [
        {"type": "Ferrowin.Interactions.Interactable", )" +
                                    door + "}" + moves + "]}");
    ASSERT_TRUE(Load(scene));
    // Nothing is required for this lock and "_openAfterUnlocking" is set, so one use both unlocks
    // and opens.
    Door().Interact();
    // Longer than the one-second clip, so the save is made with the swing finished.
    Run(1.2);
    EXPECT_NEAR(Object("Door")->GetTransform().LocalEulerAngles().y, 90, 0.01);
    Saver().Save();
    // Capturing starts only now, because the real opening above has already logged its two lines.
    lantern::test::LogCapture log;
    Saver().Load();
    world->Step(kDt);  // the level reloads at the end of this frame
    Run(1);
    EXPECT_TRUE(Door().IsOpened());
    EXPECT_FALSE(Door().IsLocked());
    EXPECT_NEAR(Object("Door")->GetTransform().LocalEulerAngles().y, 90, 0.01);
    EXPECT_TRUE(Door().IsInteractable());
    // The angle alone could not tell a restored pose from a replayed swing, since a second has
    // passed and both would stand at 90 degrees. The missing log lines rule the replay out.
    for (const std::string& line : log.Infos()) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr("Door: ")));
    }
    Door().Interact();  // and it works on: closes
    EXPECT_FALSE(Door().IsOpened());
}

TEST_F(ItemLockTest, ItemIdsWithoutATemplateAreReportedOnceAtRunTimeAndTheLockGoesOn) {
    // The reports come from OnCreate, so the capture has to exist before the scene is loaded.
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadDoor(R"("_lockedAtStart": true, "_itemIdRequiredToUnlock": "Keys")", -1, "",
                         R"(, {"type": "Ferrowin.Interactions.MessageInteraction", "messages": [
                               {"itemId": "Kye", "message": "Hm"}, {"itemId": "", "message": "Locked"}]})"));
    EXPECT_THAT(
        log.Errors(),
        Contains("[Interactable.OnCreate] 'Door': no item template has the id 'Keys'; only an "
                 "item of that id unlocks it"));
    EXPECT_THAT(
        log.Errors(),
        Contains("[MessageInteraction.OnCreate] 'Door': no item template has the id 'Kye'; its "
                 "message shows only for an item of that id"));
    PickUpBoth();
    Select(lantern::Key::Alpha1);
    Door().Interact();
    // The selected item has the id "Key", which matches neither "Keys" on the lock nor "Kye" in
    // the messages. The door stays locked and the default row is shown.
    EXPECT_TRUE(Door().IsLocked());
    world->Step(kDt);
    EXPECT_EQ(MessageLine(), "Locked");
}

TEST_F(ItemLockTest, ContentCheckReportsItemIdsWithoutATemplateWithTheObjectsPath) {
    // The checks have to be registered before CheckContent runs. They work on the content files,
    // so this test loads no world.
    Ferrowin::Interactions::RegisterInteractionContentChecks();
    // The door is a child of "Hall" so that the report has to give a path and not just a name. The
    // wrong message id is in the second row, hence index 1 below.
    WriteFile("scenes/Test.json",
              R"({"objects": [{"name": "Hall", "children": [{"name": "Door", "components": [
        {"type": "Ferrowin.Interactions.Interactable", "_itemIdRequiredToUnlock": "Keys"},
        {"type": "Ferrowin.Interactions.MessageInteraction", "messages": [
          {"itemId": "Key", "message": "ok"}, {"itemId": "Kye", "message": "Hm"}, {"itemId": "", "message": "Locked"}]}]}]}]})");
    lantern::test::LogCapture log;
    lantern::CheckContent(content.Path());
    EXPECT_THAT(log.Errors(),
                Contains("scenes/Test.json: 'Hall/Door': Ferrowin.Interactions.Interactable."
                         "_itemIdRequiredToUnlock: no item template has the id 'Keys'"));
    EXPECT_THAT(log.Errors(),
                Contains("scenes/Test.json: 'Hall/Door': Ferrowin.Interactions.MessageInteraction."
                         "messages[1].itemId: no item template has the id 'Kye'"));
    // The closing quote matters in this search: 'Keys' does not contain 'Key' with both quotes, so
    // only a report about the valid id would match.
    for (const std::string& e : log.Errors()) EXPECT_THAT(e, ::testing::Not(HasSubstr("'Key'")));
}

}  // namespace
}  // namespace stillhouse::test
