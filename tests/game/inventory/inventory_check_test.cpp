// The inventory part of `stillhouse content check`.

#include "game/inventory/inventory_check.h"

#include <gmock/gmock.h>

#include "engine/runtime/content_check.h"
#include "support/inventory_fixture.h"

namespace stillhouse::test {
namespace {

using ::testing::UnorderedElementsAre;

class InventoryCheckTest : public InventoryFixture {
protected:
    std::vector<std::string> Check() {
        Ferrowin::InventorySystem::RegisterInventoryContentChecks();
        lantern::test::LogCapture log;
        lantern::CheckContent(content.Path());
        return log.Errors();
    }
};

TEST_F(InventoryCheckTest,
       ReportsBrokenTemplatesUnknownRowItemsAndItemCopiesWithoutGuidsOfTheirOwn) {
    // A template without a rigid body or collider, and a row whose result has no template.
    WriteFile("resources/Database/Coin.json",
              R"({"template": {"name": "Coin", "components": [
                  {"type": "Ferrowin.InventorySystem.Item", "id": "Coin"},
                  {"type": "Ferrowin.SavingSystem.SaveableObject"}]}})");
    WriteFile("data/More.json", R"({"type": "Ferrowin.InventorySystem.ItemCombinationConfig",
        "configs": [{"idName": "Gold", "itemA": "Knife", "itemB": "Brick", "results": ["Gold"]}]})");
    // Two copies keep the template's Guid (shared), a third has its own; a copy whose template
    // has no Guid at all has none.
    WriteFile("resources/Database/Bare.json",
              R"({"template": {"name": "Bare", "components": [
                  {"type": "Ferrowin.InventorySystem.Item", "id": "Bare"},
                  {"type": "Ferrowin.SavingSystem.SaveableObject"},
                  {"type": "Lantern.RigidBody"}, {"type": "Lantern.BoxCollider"}]}})");
    WriteFile("scenes/Test.json", R"({"objects": [
        {"template": "resources/Database/Knife", "pos": [1, 0, 0]},
        {"template": "resources/Database/Knife", "pos": [2, 0, 0]},
        )" + LevelItem("OwnKnife", "Knife", "[3, 0, 0]") +
                                      R"(,
        {"template": "resources/Database/Bare", "pos": [4, 0, 0]}]})");
    EXPECT_THAT(
        Check(),
        UnorderedElementsAre(
            "resources/Database/Coin.json: item 'Coin' has no RigidBody, no Collider",
            "data/More.json: configs[0] (\"Gold\") results[0] \"Gold\" has no item template in "
            "resources/Database/",
            "scenes/Test.json: item 'Knife' at (2, 0, 0) has the SaveableObject Guid of item "
            "'Knife' at (1, 0, 0)",
            "scenes/Test.json: item 'Bare' at (4, 0, 0) has no SaveableObject Guid of its own"));
}

}  // namespace
}  // namespace stillhouse::test
