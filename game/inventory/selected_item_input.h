#pragma once
// A leftover of the bar's input handling that scenes may still carry.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Ferrowin::InventorySystem {

class Inventory;
class InventoryUI;

/// Holds its references and does nothing: the bar handles the selection and throws itself.
class SelectedItemInput : public lantern::Component {
    LANTERN_CLASS(SelectedItemInput, lantern::Component)

private:
    lantern::Ref<lantern::Component> _input;
    lantern::Ref<Inventory> _inventory;
    lantern::Ref<InventoryUI> _inventoryUI;
    bool _canThrow = false;
};

}  // namespace Ferrowin::InventorySystem
