#pragma once
// The inventory bar: the slot widgets, selection, gestures, keys and the aimed-throw preview.

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_event_data.h"
#include "game/inventory/inventory.h"
#include "game/player/aiming_events.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

namespace lantern {
class Transform;
}
namespace Ferrowin::Utility {
class TrajectoryRenderer;
}
namespace Ferrowin::PlayerControls {
class FP_Input;
}

namespace Ferrowin::InventorySystem {

class DynamicButton;
class ItemUI;

/// Shows the inventory on the same scene object in its slot widgets and turns their gestures
/// into inventory operations: press selects, drop on a slot swaps or combines, release outside
/// the bar throws, holding outside the bar aims (the arc is drawn every frame and the aiming
/// events let the look area turn the view). On desktop the mouse wheel and the buttons
/// "Cell1"–"Cell4" select. Reachable as `InventoryUI::Instance`; saves the selected slot.
///
/// Its aiming events (OnBeginAiming, OnAiming, OnEndAiming, from PlayerControls::AimingEvents)
/// are the ones the player's look pad hears: the bar makes itself their current source when it
/// is created.
class InventoryUI : public SavingSystem::SaveableComponent, public PlayerControls::AimingEvents {
    LANTERN_CLASS(InventoryUI, SavingSystem::SaveableComponent)
public:
    /// The bar created last; none once it is destroyed.
    static lantern::Ref<InventoryUI> Instance;

    /// The slot widgets (the active ones under `itemsRoot`, in hierarchy order).
    const std::vector<lantern::Ref<ItemUI>>& Items() const { return _items; }
    /// Seconds an item must be held outside the bar before an aimed throw begins.
    float ThrowTimer() const { return _throwTimer; }
    /// The selected slot's index.
    int SelectedSlot() const { return _selectedItem.Value; }
    /// The id shown in the selected slot; "" for an empty slot.
    std::string SelectedItemId() const;
    /// Whether an aimed throw is in progress.
    bool IsAiming() const { return _isAiming; }

    /// "Not enough place in the inventory".
    static std::string GetLocalizedFullInventoryString();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void HandleInventoryUpdated(const ItemSlots& items);
    void HandleItemSelected(ItemUI* item);
    void HandleItemMove(ItemUI* item);
    void HandleItemThrow(ItemUI* item);
    void HandleItemFailedPickUp();
    void HandleBeginAiming(const lantern::PointerEventData& pointer);
    void HandleAiming(const lantern::PointerEventData& pointer);
    void HandleEndAiming(const lantern::PointerEventData& pointer);
    /// Draws the arc of an aimed throw of the selected item; false when there is nothing to draw.
    bool DrawTrajectory();
    void Select(int index);
    bool UseMobileInput() const;

    lantern::Ref<lantern::Transform> itemsRoot;
    lantern::Ref<PlayerControls::FP_Input> input;
    lantern::Ref<Utility::TrajectoryRenderer> _throwTrajectory;
    lantern::Color SelectedItemColor = lantern::Color::White();
    lantern::Color NormalItemColor = lantern::Color::White();
    float _throwTimer = 1;
    float _itemDisplayDuration = 2;
    lantern::Ref<DynamicButton> scriptDynamicButton;
    std::vector<lantern::Ref<ItemUI>> _items;
    lantern::Ref<Inventory> _inventory;
    SavingSystem::SaveableInt _selectedItem;
    bool _isAiming = false;

    std::vector<lantern::Ref<ItemUI>> m_subscribedSlots;
    lantern::Ref<Inventory> m_subscribedInventory;
};

}  // namespace Ferrowin::InventorySystem
