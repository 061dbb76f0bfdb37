#include "game/inventory/register_inventory.h"

#include "game/inventory/combination_config.h"
#include "game/inventory/dynamic_button.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_message_controller.h"
#include "game/inventory/inventory_trigger.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inventory_watch.h"
#include "game/inventory/item.h"
#include "game/inventory/item_id.h"
#include "game/inventory/item_ui.h"
#include "game/inventory/selected_item_input.h"
#include "game/inventory/trajectory_renderer.h"
#include "game/services/register_services.h"

namespace Ferrowin {

void RegisterGameInventory() {
    using namespace InventorySystem;
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary(kGameLibrary);
    auto add = [&](const lantern::TypeInfo& type) { registry.AddToLibrary(lib, type); };
    add(lantern::TypeOf<ItemId>());
    add(lantern::TypeOf<Item>());
    add(lantern::TypeOf<CombinationConfig>());
    add(lantern::TypeOf<ItemCombinationConfig>());
    add(lantern::TypeOf<Inventory>());
    add(lantern::TypeOf<InventoryTrigger>());
    add(lantern::TypeOf<InventoryUI>());
    add(lantern::TypeOf<ItemUI>());
    add(lantern::TypeOf<InventoryMessageController>());
    add(lantern::TypeOf<DynamicButtonData>());
    add(lantern::TypeOf<DynamicButton>());
    add(lantern::TypeOf<SelectedItemInput>());
    add(lantern::TypeOf<Utility::TrajectoryRenderer>());
    add(lantern::TypeOf<InventoryWatch>());
}

}  // namespace Ferrowin
