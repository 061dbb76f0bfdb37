/*
 * Compares the inventory of whoever stands in the volume with a list of needed ids and fires an
 * event when none is missing. The test keeps no state, so the event repeats on every stay callback
 * that passes.
 */
#include "game/inventory/inventory_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"

void InventoryTrigger::Bind(lantern::TypeBuilder<InventoryTrigger>& type) {
    using lantern::Access;
    type.Name("InventoryTrigger");
    type.Field("targetTag", &InventoryTrigger::targetTag, Access::Private);
    type.Field("neededItemsIds", &InventoryTrigger::neededItemsIds, Access::Private);
    type.Field("onStayEvent", &InventoryTrigger::onStayEvent, Access::Private);
    type.Operation("TriggerSomeEvent", &InventoryTrigger::TriggerSomeEvent);
}

void InventoryTrigger::OnTriggerStay(lantern::Collider& other) {
    lantern::GameObject& object = other.GetGameObject();
    if (object.Tag() != targetTag) return;
    auto* inventory = object.GetComponentInChildren<Ferrowin::InventorySystem::Inventory>();
    if (!inventory) {
        lantern::Log::Info("There is no inventory with this object");
        return;
    }
    // Each needed id is searched through all slots, so order does not matter and one item
    // satisfies a repeated id. A list with no set entries passes for any inventory.
    for (const auto& needed : neededItemsIds) {
        if (!needed.Id) continue;
        bool carried = false;
        for (const auto& slot : inventory->Items()) {
            if (slot && needed.Equals(slot->id)) {
                carried = true;
                break;
            }
        }
        // One missing id is enough to give up, so reaching the end means that all were found.
        if (!carried) return;
    }
    TriggerSomeEvent();
}

void InventoryTrigger::TriggerSomeEvent() {
    lantern::Log::Info("Have items, event triggered");
    onStayEvent.Invoke();
}
