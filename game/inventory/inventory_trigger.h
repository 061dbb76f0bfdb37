#pragma once
// A trigger volume that fires while someone carrying given items stands in it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "game/inventory/item_id.h"

/// Every physics step while a collider tagged `targetTag` stays in the volume and an
/// inventory on its object (or below it) holds an item of every id in `neededItemsIds`
/// (ordinal; unset entries are skipped), fires `onStayEvent` through TriggerSomeEvent.
class InventoryTrigger : public lantern::Component {
    LANTERN_CLASS(InventoryTrigger, lantern::Component)
public:
    /// Logs "Have items, event triggered" and fires `onStayEvent`.
    virtual void TriggerSomeEvent();

    void OnTriggerStay(lantern::Collider& other) override;

private:
    std::string targetTag;
    std::vector<Ferrowin::InventorySystem::ItemId> neededItemsIds;
    lantern::InspectorEvent onStayEvent;
};
