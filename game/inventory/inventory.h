#pragma once
// The slot inventory: pick-up, use-up, throw, swap and combination, and its saved slots.

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_event_data.h"
#include "game/inventory/combination_config.h"
#include "game/saving/save_data.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

namespace lantern {
class AudioSource;
class Transform;
}  // namespace lantern

namespace Ferrowin::InventorySystem {

class InventoryUI;
class Item;

/// The slots an inventory holds; an empty slot is none (or an item object that no longer
/// exists).
using ItemSlots = std::vector<lantern::Ref<Item>>;

/// One per scene, reachable as `Inventory::Instance`. The slot count is the number of slot
/// widgets (ItemUI) under `itemsUIRoot`. A carried item's object is inactive under
/// `itemContainersRoot`; a thrown one is put at `itemThrowRoot` as a root of the scene and
/// given the velocity (inventory power × item power ÷ mass) along the root's forward
/// direction; a body that lay kinematic becomes dynamic for the throw. Items used up or
/// combined away stay inactive under the holder.
///
/// Saved: `_savedItems`, one ItemState per slot, refreshed just before each save. After a load
/// the slots are matched to the scene's items by ObjectGuid, else made anew from the item
/// templates ("Database/"), with the saved usage counts; a saved array longer than the bar
/// loses its extra entries (one error line), a shorter one leaves the rest of the slots empty.
class Inventory : public SavingSystem::SaveableComponent {
    LANTERN_CLASS(Inventory, SavingSystem::SaveableComponent)
public:
    /// The inventory created last; none once it is destroyed.
    static lantern::Ref<Inventory> Instance;

    /// Raised after every change of the slots, with the slots.
    lantern::Event<const ItemSlots&> OnInventoryUpdated;
    /// Raised when an item does not fit.
    lantern::Event<> OnItemFailedPickUp;

    /// The live slots.
    const ItemSlots& Items() const { return _items; }
    /// The throw origin (its forward direction is the throw's).
    lantern::Transform* ItemThrowRoot() const { return itemThrowRoot.Get(); }
    float AimingThrowPower() const { return _aimingThrowPower; }
    /// The slot count.
    int ItemCount() const { return _itemCount; }

    /// Puts the item into the lowest empty slot (its object goes inactive under the holder,
    /// its name is shown for 2 s). False, with OnItemFailedPickUp, when no slot is free.
    bool AddItem(Item* item);
    /// Empties a slot; with `isThrow` the item is thrown from the throw origin. An index
    /// outside the slots is refused with an error line.
    void RemoveItem(int slotIndex, bool isThrow);
    /// Empties every slot.
    void ClearInventory();
    /// Swaps two slots when either is empty; combines two items by the first matching row of
    /// the table (in either order; a row naming an item that has no template is left out, with
    /// an error line when the inventory is created). False when two items have no row (nothing
    /// changes) or an index is outside the slots (with an error line).
    bool MoveItem(int slotFrom, int slotTo);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static bool Compare(const CombinationConfig& config, const std::string& itemA,
                        const std::string& itemB);
    void HandleBeginAiming(lantern::PointerEventData& pointer);
    void HandleEndAiming(lantern::PointerEventData& pointer);
    void HandleItemsSaved();
    void HandleItemsLoaded(const SavingSystem::ItemStateArray& savedItems);
    Item* GetItem(const ItemState& savedItem, const std::vector<Item*>& saveableItems);
    bool ValidSlot(int slot, const char* operation) const;
    /// One error line per combination row that names an item without a template; such rows
    /// never combine.
    void CheckCombinationTable();
    InventoryUI* Bar() const;

    lantern::Ref<lantern::Transform> itemsUIRoot;
    lantern::Ref<lantern::Transform> itemContainersRoot;
    lantern::Ref<lantern::Transform> itemThrowRoot;
    lantern::AssetRef<ItemCombinationConfig> combinationConfig;
    lantern::Ref<lantern::AudioSource> _audioSource;
    float throwPower = 3;
    float _aimingThrowPower = 6;
    ItemSlots _items;
    SavingSystem::SaveableArray<ItemState> _savedItems;
    int _itemCount = 0;
    bool _isAiming = false;
    lantern::InspectorEvent combineSharpKnife;
    lantern::InspectorEvent combineShovel;

    lantern::Ref<InventoryUI> m_subscribedBar;
    std::vector<std::size_t> m_unusableRows;
};

}  // namespace Ferrowin::InventorySystem
