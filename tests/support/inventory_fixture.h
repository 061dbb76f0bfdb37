/*
 * Builds JSON text from a few parameters and loads it the way the game loads its own content. The
 * constructor registers the types and writes the files that stay the same; a test then composes a
 * scene with Scene(), hands it to Load() and advances it with Run(). The accessors look things up
 * in the current world, so they need a successful Load() first, and references they return end
 * with the next one. The service locator and the localization state are static, outliving a single
 * test, which is why they are reset here.
 */
#pragma once
// A throw-away content folder for the inventory tests: item templates in "Database/", a
// combination table, the phrase table, the services' configuration, and a scene with the
// inventory, its bar of four slots under a canvas, the message line and a few level items.
// The world has the engine's systems and the game's services (header only).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/demo/register_demo.h"
#include "engine/input/input_system.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"
#include "engine/runtime/register_engine.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/item.h"
#include "game/inventory/item_ui.h"
#include "game/inventory/register_inventory.h"
#include "game/language/localization.h"
#include "game/language/register_language.h"
#include "game/saving/i_save_system.h"
#include "game/saving/register_saving.h"
#include "game/services/register_services.h"
#include "game/services/service_locator.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace stillhouse::test {

/// An item template of the test catalogue.
inline std::string ItemTemplate(const std::string& id, float mass = 1, float aimingPower = 1,
                                const std::string& extra = "") {
    // The id also becomes the object name, the item name and the Guid suffix: "Brick" gives
    // "tpl-Brick". Text is pasted in unescaped, and `extra` follows the last component directly,
    // so it must start with a comma.
    return R"({"template": {"name": ")" + id + R"(", "layer": "Items", "components": [
        {"type": "Ferrowin.InventorySystem.Item", "id": ")" +
           id + R"(", "itemName": ")" + id + R"(", "inventoryIcon": null, "aimingThrowPower": )" +
           std::to_string(aimingPower) + R"(},
        {"type": "Ferrowin.SavingSystem.SaveableObject", "saveableParameters": {"Guid": "tpl-)" +
           id + R"("}},
        {"type": "Lantern.RigidBody", "mass": )" +
           std::to_string(mass) + R"(},
        {"type": "Lantern.BoxCollider", "size": [0.1, 0.1, 0.1]})" +
           extra + R"(]}})";
}

/// A level item made from a template, with its own identity and the starting state of its
/// SaveableObject (Guids "obj-<name>" and "obj-<name>.<value>").
inline std::string LevelItem(const std::string& name, const std::string& id, const std::string& pos,
                             bool active = true, bool parented = false) {
    // Every saved value gets its own suffix, so "Knife1" yields "obj-Knife1", "obj-Knife1.p",
    // "obj-Knife1.r" and so on. Two items with one name in a scene would share Guids.
    const std::string g = "obj-" + name;
    // Used for both the object's "active" and the saved IsActive, so the two start in agreement.
    // `parented` has no such twin: it sets only IsParented, and the caller places the object under
    // the holder.
    const std::string flag = active ? "true" : "false";
    return R"({"name": ")" + name + R"(", "template": "resources/Database/)" + id +
           R"(", "pos": )" + pos + R"(, "active": )" + flag + R"(, "components": [
        {"type": "Ferrowin.SavingSystem.SaveableObject", "saveableParameters": {"Guid": ")" +
           g + R"(",
          "Position": {"Guid": ")" +
           g + R"(.p", "Value": )" + pos + R"(},
          "Rotation": {"Guid": ")" +
           g + R"(.r", "Value": [0, 0, 0, 1]},
          "IsActive": {"Guid": ")" +
           g + R"(.a", "Value": )" + flag + R"(},
          "IsEnabled": {"Guid": ")" +
           g + R"(.e", "Value": true},
          "IsParented": {"Guid": ")" +
           g + R"(.h", "Value": )" + (parented ? "true" : "false") + R"(},
          "WasDestroyed": {"Guid": ")" +
           g + R"(.d", "Value": false}}}]})";
}

class InventoryFixture : public lantern::test::WorldFixture {
protected:
    InventoryFixture() {
        // GoogleTest constructs a new fixture for each test, so these registrations run repeatedly
        // in one process and must tolerate it.
        lantern::RegisterEngine();
        lantern::RegisterEngineDemo();  // the components of test scenes
        Ferrowin::RegisterGameServices();
        Ferrowin::RegisterGameSaving();
        Ferrowin::RegisterGameLanguage();
        Ferrowin::RegisterGameInventory();
        // Clears what an earlier test in the same process may have left in static state.
        Localization::Unload();
        Localization::OnLangaugeSet.RemoveAll();
        Halvory::ServiceLocator::ServiceLocator::Dispose();
        // Layers and tags named in the templates and in Scene() are declared here, and "Test" is
        // the scene name that Load() writes and starts.
        WriteFile("project.json", R"({"scenes": ["Test"],
            "layers": {"0": "Default", "2": "Ignore Raycast", "5": "UI", "8": "Items", "9": "Player"},
            "tags": ["Untagged", "Player"]})");
        // One button for each of the four slots that Scene() builds; add a button here if the bar
        // grows.
        WriteFile("input_map.json",
                  R"({"buttons": {"Cell1": ["Alpha1"], "Cell2": ["Alpha2"], "Cell3": ["Alpha3"],
            "Cell4": ["Alpha4"], "OpenItem": ["F"]}, "axes": {}})");
        // Scene() refers to this file as "data/Boot", without the extension.
        WriteFile("data/Boot.json",
                  R"({"type": "Halvory.ServiceLocator.BootstrapperConfig", "Entries": [
            {"m_Interface": "Ferrowin.FileSystem.IFileManager",
             "m_Implementation": "Ferrowin.FileSystem.StandaloneFileManager"}]})");
        // Ingredients and results are template ids from the Database folder. "Pair" is the recipe
        // that gives two results for its two ingredients.
        WriteFile("data/Combos.json",
                  R"({"type": "Ferrowin.InventorySystem.ItemCombinationConfig", "configs": [
            {"idName": "SharpKnife", "itemA": "Knife", "itemB": "Whetstone", "results": ["SharpKnife"]},
            {"idName": "Shovel", "itemA": "ShovelHead", "itemB": "Stick", "results": ["Shovel"]},
            {"idName": "Pair", "itemA": "Brick", "itemB": "Board", "results": ["Stick", "Knife"]}]})");
        // Each row is a key and two translations split by "|". Only three items have rows; Stick,
        // Shovel and the others have none.
        WriteFile("resources/Localization/Localization.txt",
                  "Knife|Нож|Knife\nWhetstone|Точильный камень|Whetstone\nSharpKnife|Острый "
                  "нож|Sharp knife\n"
                  "Not enough place in the inventory|Недостаточно места в инвентаре|Not enough "
                  "place in the inventory\n");
        // The file name must equal the id, because LevelItem() builds the template path from it.
        for (const char* id :
             {"Knife", "Whetstone", "SharpKnife", "Stick", "ShovelHead", "Shovel", "Board"}) {
            WriteFile(std::string("resources/Database/") + id + ".json", ItemTemplate(id));
        }
        // Brick alone departs from the default mass and aiming power of 1, so results that depend
        // on either can be told apart.
        WriteFile("resources/Database/Brick.json", ItemTemplate("Brick", 2, 1.5f));
    }

    ~InventoryFixture() override {
        // The world goes first, while the services its components may use still exist. Left to the
        // base destructor, it would go after them.
        world.reset();
        Halvory::ServiceLocator::ServiceLocator::Dispose();
        Localization::OnLangaugeSet.RemoveAll();
    }

    /// The scene: services, the canvas with the bar (four slots) and the message line, the
    /// player with the inventory, its holder (holding `startItems`) and throw origin, the arc
    /// "Arc", and `levelObjects` (a JSON list's inside). `inventoryExtra` and `barExtra` add
    /// fields to the Inventory and the InventoryUI.
    static std::string Scene(const std::string& levelObjects, const std::string& startItems = "",
                             const std::string& inventoryExtra = "",
                             const std::string& barExtra = "") {
        std::string slots;
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            // Gives -165, -55, 55 and 165: cells 100 wide with gaps of 10, centred on the bar and
            // spanning 430 of its 450 units.
            const std::string x = std::to_string(-165 + 110 * i);
            // The comma goes before each cell but the first, as JSON allows no trailing one. The
            // cell's own image ignores raycasts, leaving them to the slot image inside it, whose
            // ItemUI points back to the cell by id.
            slots += std::string(i ? "," : "") + R"({"id": "cell)" + n + R"(", "name": "Cell)" + n +
                     R"(", "components": [
                {"type": "Lantern.RectTransform", "anchoredPosition": [)" +
                     x + R"(, 0], "sizeDelta": [100, 100]},
                {"type": "Lantern.Image", "raycastTarget": false}],
               "children": [{"id": "slot)" +
                     n + R"(", "name": "Slot)" + n + R"(", "components": [
                {"type": "Lantern.RectTransform", "sizeDelta": [80, 80]},
                {"type": "Lantern.Image"},
                {"type": "Ferrowin.InventorySystem.ItemUI", "frame": "cell)" +
                     n + R"("}]}]})";
        }
        // Objects refer to each other by "id", so renaming one means changing its references too.
        // `inventoryExtra` and `barExtra` follow a last field and must begin with a comma;
        // `startItems` and `levelObjects` must not. Combining a sharp knife is wired to log "sharp
        // knife made", which a test can look for.
        return R"([
  {"id": "services", "name": "Services", "components": [
    {"type": "Halvory.ServiceLocator.ServicesBootstrapper", "m_Config": "data/Boot"}]},
  {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [
    {"type": "Lantern.RectTransform"}, {"type": "Lantern.Canvas", "scaleMode": "ConstantPixelSize"},
    {"type": "Translator", "infoMessege": "message"}],
   "children": [
    {"id": "bar", "name": "Bar", "components": [
      {"type": "Lantern.RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [450, 110]},
      {"type": "Lantern.Image"}],
     "children": [)" +
               slots + R"(]},
    {"id": "message", "name": "Message", "components": [
      {"type": "Lantern.RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [600, 50]},
      {"type": "Lantern.StyledText", "text": ""}]}]},
  {"id": "player", "name": "Player", "tag": "Player", "pos": [0, 0, 0], "components": [
    {"type": "Ferrowin.InventorySystem.Inventory", "itemsUIRoot": "bar", "itemContainersRoot": "holder",
     "itemThrowRoot": "throwRoot", "combinationConfig": "data/Combos",
     "_savedItems": {"Guid": "inventory-slots"}, "combineSharpKnife": [
       {"target": "player", "component": "Lantern.DebugLog", "call": "Log", "arg": "sharp knife made"}])" +
               inventoryExtra + R"(},
    {"type": "Ferrowin.InventorySystem.InventoryUI", "itemsRoot": "bar", "SelectedItemColor": [1, 0.8, 0.2],
     "NormalItemColor": [0.3, 0.3, 0.3], "_selectedItem": {"Guid": "inventory-selected"})" +
               barExtra + R"(},
    {"type": "Ferrowin.InventorySystem.InventoryMessageController", "itemInfoMessage": "message",
     "scriptTranslator": "canvas"},
    {"type": "Lantern.DebugLog"}],
   "children": [
    {"id": "holder", "name": "Holder", "children": [)" +
               startItems + R"(]},
    {"id": "throwRoot", "name": "ThrowRoot", "pos": [0, 1.5, 0]}]},
  {"id": "arc", "name": "Arc", "components": [
    {"type": "Lantern.LineRenderer", "enabled": false}, {"type": "Ferrowin.Utility.TrajectoryRenderer"}]})" +
               (levelObjects.empty() ? "" : ",\n" + levelObjects) + "\n]";
    }

    /// Writes scenes/Test.json and loads it into a new world; the services start.
    bool Load(const std::string& sceneJson) {
        // Overwrites the previous scene but leaves the data folder alone, so a second Load() in
        // one test acts as a later run with the same saved files.
        WriteFile("scenes/Test.json", "{\"objects\": " + sceneJson + "}");
        // The old world is torn down before its services are disposed, in the same order as in the
        // destructor.
        world.reset();
        Halvory::ServiceLocator::ServiceLocator::Dispose();
        // On false the world may exist without its systems or scene, so a test should stop there.
        if (!StartWorld("Test")) return false;
        // This frame counts: 0.02 s of game time has passed when the test takes over.
        world->Step(kDt);
        return true;
    }

    // Rounds to whole frames: 1 second is 50 steps, while 0.005 is none. It hides the base version
    // that takes a frame time, which needs the WorldFixture:: prefix.
    void Run(double seconds) { WorldFixture::Run(seconds, kDt); }

    // A missing component aborts the whole test program, not just this test, since Get() has no
    // reference to return.
    Ferrowin::InventorySystem::Inventory& Inv() const {
        return Get<Ferrowin::InventorySystem::Inventory>("Player");
    }
    Ferrowin::InventorySystem::InventoryUI& Bar() const {
        return Get<Ferrowin::InventorySystem::InventoryUI>("Player");
    }
    // Takes the object's name in the scene, not the item id.
    Ferrowin::InventorySystem::Item& ItemOn(const std::string& name) const {
        return Get<Ferrowin::InventorySystem::Item>(name);
    }
    // Fetched anew on every call, because Load() disposes the locator and a kept reference could
    // outlive its service.
    Ferrowin::SavingSystem::ISaveSystem& Saver() const {
        return *Halvory::ServiceLocator::ServiceLocator::Get<Ferrowin::SavingSystem::ISaveSystem>();
    }

    /// Slot contents by item id ("" for an empty slot).
    std::vector<std::string> Slots() const {
        // Empty slots keep their place, so an index here is the slot's index: a knife in the
        // second slot gives "" and then "Knife".
        std::vector<std::string> out;
        for (const auto& slot : Inv().Items()) out.push_back(slot ? slot->id : "");
        return out;
    }

    // Seconds per frame, 50 frames to a second of game time.
    static constexpr float kDt = 0.02f;
};

}  // namespace stillhouse::test
