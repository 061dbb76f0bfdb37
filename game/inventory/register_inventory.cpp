/*
 * Lists the inventory types for the type registry, filed under the game's code library.
 */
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

// A new component or data type of this module must be added to this list, with its header included
// above. ItemDisplayManager is absent because it has only static functions and is never attached
// to an object. SelectedItemInput stays for scenes that still carry it.
void RegisterGameInventory() {
    using namespace InventorySystem;
    lantern::TypeRegistry::Instance()
        .AddTypes<ItemId, Item, CombinationConfig, ItemCombinationConfig, Inventory,
                  InventoryTrigger, InventoryUI, ItemUI, InventoryMessageController,
                  DynamicButtonData, DynamicButton, SelectedItemInput, Utility::TrajectoryRenderer,
                  InventoryWatch>(kGameLibrary);
}

}  // namespace Ferrowin
