/*
 * Describes a component that has fields but no behaviour.
 */
#include "game/inventory/selected_item_input.h"

#include "game/inventory/inventory.h"
#include "game/inventory/inventory_ui.h"

namespace Ferrowin::InventorySystem {

// The field names are what scene data refers to, so renaming or dropping one affects scenes that
// carry this component, even though no method here reads the values.
void SelectedItemInput::Bind(lantern::TypeBuilder<SelectedItemInput>& type) {
    using lantern::Access;
    type.Name("Ferrowin.InventorySystem.SelectedItemInput");
    type.Field("_input", &SelectedItemInput::_input, Access::Private);
    type.Field("_inventory", &SelectedItemInput::_inventory, Access::Private);
    type.Field("_inventoryUI", &SelectedItemInput::_inventoryUI, Access::Private);
    type.Field("_canThrow", &SelectedItemInput::_canThrow, Access::Private);
}

}  // namespace Ferrowin::InventorySystem
