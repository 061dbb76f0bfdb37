/*
 * Keeps the carried items in a fixed row of slots and moves them between the scene, the slots and
 * the save data. OnCreate sizes the slots from the widgets, and the other methods rely on that
 * size. Pick-up, removal, moves and loading change the slot array first and then raise
 * OnInventoryUpdated with the live array, so listeners read the finished state of that step.
 * Combining is built from the same removal and adding steps. The aiming flag, set by the bar's
 * events, only selects the throw strength.
 */
#include "game/inventory/inventory.h"

#include <algorithm>

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "game/inventory/inventory_message_controller.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/item.h"
#include "game/inventory/item_display_manager.h"
#include "game/inventory/item_ui.h"
#include "game/saving/saveable_object.h"

namespace Ferrowin::InventorySystem {

lantern::Ref<Inventory> Inventory::Instance;

void Inventory::Bind(lantern::TypeBuilder<Inventory>& type) {
    using lantern::Access;
    type.Name("Ferrowin.InventorySystem.Inventory");
    type.Field("itemsUIRoot", &Inventory::itemsUIRoot, Access::Private);
    type.Field("itemContainersRoot", &Inventory::itemContainersRoot, Access::Private);
    type.Field("itemThrowRoot", &Inventory::itemThrowRoot, Access::Private);
    type.Field("combinationConfig", &Inventory::combinationConfig, Access::Private);
    type.Field("_audioSource", &Inventory::_audioSource, Access::Private);
    type.Field("throwPower", &Inventory::throwPower, Access::Private);
    type.Field("_aimingThrowPower", &Inventory::_aimingThrowPower, Access::Private);
    type.Field("_savedItems", &Inventory::_savedItems, Access::Private);
    type.Field("_itemCount", &Inventory::_itemCount, Access::Private);
    type.Field("_isAiming", &Inventory::_isAiming, Access::Private);
    type.Field("combineSharpKnife", &Inventory::combineSharpKnife, Access::Private);
    type.Field("combineShovel", &Inventory::combineShovel, Access::Private);
    type.Operation("ClearInventory", &Inventory::ClearInventory);
}

// The order matters: the slots must have their size before AddItem can place the start items.
void Inventory::OnCreate() {
    Instance = this;
    _itemCount = 0;
    if (lantern::Transform* root = itemsUIRoot.Get()) {
        _itemCount =
            static_cast<int>(root->GetGameObject().GetComponentsInChildren<ItemUI>(true).size());
    }
    // From here on the array keeps this length, so an index that passes ValidSlot is also valid
    // for _items.
    _items.assign(static_cast<std::size_t>(_itemCount), nullptr);
    _savedItems.Value =
        std::make_shared<std::vector<ItemState>>(static_cast<std::size_t>(_itemCount));
    _savedItems.OnBeforeDataSaved.Add([this] { HandleItemsSaved(); });
    _savedItems.OnDataLoaded.Add(
        [this](const SavingSystem::ItemStateArray& loaded) { HandleItemsLoaded(loaded); });

    std::vector<Item*> startItems;
    // The start items are collected into a list first, because AddItem sets their parent again
    // while the loop runs.
    if (lantern::Transform* holder = itemContainersRoot.Get()) {
        startItems = holder->GetGameObject().GetComponentsInChildren<Item>(true);
    }
    for (Item* item : startItems) AddItem(item);
    // AddItem raises the update for each item it places. With no start items nothing has told the
    // listeners about the empty slots yet, so it is raised here.
    if (startItems.empty()) OnInventoryUpdated.Raise(_items);
    // Runs once, at creation. MoveItem relies on the row numbers found here, so the table's rows
    // must keep their order afterwards.
    CheckCombinationTable();
}

void Inventory::CheckCombinationTable() {
    m_unusableRows.clear();
    if (!combinationConfig) return;
    const auto& catalogue = ItemDisplayManager::Items(GetWorld());
    auto known = [&](const std::string& id) {
        return std::any_of(catalogue.begin(), catalogue.end(),
                           [&](const lantern::Ref<Item>& item) { return item && item->id == id; });
    };
    const std::vector<CombinationConfig>& rows = combinationConfig->configs;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> ids = {rows[i].itemA, rows[i].itemB};
        for (const ItemId& result : rows[i].results) ids.push_back(result);
        std::string unknown;
        for (const std::string& id : ids) {
            // Builds the quoted list for the error line: with two unknown ids Rope and Hook it
            // becomes 'Rope', 'Hook'. An ingredient without a template rules a row out just as a
            // result does.
            if (!known(id)) unknown += (unknown.empty() ? "'" : ", '") + id + "'";
        }
        if (unknown.empty()) continue;
        m_unusableRows.push_back(i);
        lantern::Log::Error(
            "[Inventory] Combination row {0} (\"{1}\") names {2} with no item template in \"{3}\"; "
            "it is left out",
            i, rows[i].idName, unknown, ItemDisplayManager::ITEMS_PATH);
    }
}

// A bar on the same object takes precedence over the shared instance.
InventoryUI* Inventory::Bar() const {
    if (auto* own = GetComponent<InventoryUI>()) return own;
    return InventoryUI::Instance.Get();
}

void Inventory::OnEnable() {
    InventoryUI* bar = Bar();
    if (!bar) return;
    bar->OnBeginAiming.Add(this, &Inventory::HandleBeginAiming);
    bar->OnEndAiming.Add(this, &Inventory::HandleEndAiming);
    // Remembers which bar was subscribed to, since Bar() could return another one by the time
    // OnDisable has to remove the handlers.
    m_subscribedBar = bar;
}

void Inventory::OnDisable() {
    if (InventoryUI* bar = m_subscribedBar.Get()) {
        bar->OnBeginAiming.Remove(this, &Inventory::HandleBeginAiming);
        bar->OnEndAiming.Remove(this, &Inventory::HandleEndAiming);
    }
    m_subscribedBar.Reset();
}

void Inventory::OnDestroy() {
    // A newer inventory may already have taken over Instance; destroying the older one must not
    // clear it.
    if (Instance == this) Instance.Reset();
}

bool Inventory::ValidSlot(int slot, const char* operation) const {
    // With six slots, 0 to 5 pass, and -1 and 6 are refused. With no slots each index is refused.
    if (slot >= 0 && slot < _itemCount) return true;
    lantern::Log::Error("[Inventory.{0}] Slot {1} is outside the {2} slots", operation, slot,
                        _itemCount);
    return false;
}

bool Inventory::AddItem(Item* item) {
    if (!item) {
        lantern::Log::Error("[Inventory.AddItem] No item given");
        return false;
    }
    int slot = -1;
    for (int i = 0; i < _itemCount; ++i) {
        // A slot whose item object no longer exists tests as empty too and is filled again.
        if (!_items[static_cast<std::size_t>(i)]) {
            slot = i;
            break;
        }
    }
    // A full bar leaves the item as it was: its parent, position and active state change only
    // after a slot has been found.
    if (slot < 0) {
        OnItemFailedPickUp.Raise();
        return false;
    }
    _items[static_cast<std::size_t>(slot)] = item;
    lantern::Transform& transform = item->GetTransform();
    if (lantern::Transform* holder = itemContainersRoot.Get()) transform.SetParent(holder, true);
    // Comes after the change of parent, so that zero means the holder's origin.
    transform.SetLocalPosition(lantern::Vector3::Zero());
    item->GetGameObject().SetActive(false);
    if (InventoryMessageController* messages = InventoryMessageController::Instance.Get()) {
        messages->DisplayMessage(item->itemName, 2);
    }
    OnInventoryUpdated.Raise(_items);
    return true;
}

void Inventory::RemoveItem(int slotIndex, bool isThrow) {
    if (!ValidSlot(slotIndex, "RemoveItem")) return;
    Item* item = _items[static_cast<std::size_t>(slotIndex)].Get();
    // The slot is emptied before the throw; the local pointer keeps the item reachable for the
    // rest of the method.
    _items[static_cast<std::size_t>(slotIndex)].Reset();
    if (isThrow && item) {
        lantern::Transform* origin = itemThrowRoot.Get();
        const lantern::Vector3 position = origin ? origin->Position() : lantern::Vector3::Zero();
        const lantern::Quaternion rotation =
            origin ? origin->Rotation() : lantern::Quaternion::Identity();
        // Without a throw root the direction is zero, so the item is put at the world origin with
        // no velocity.
        const lantern::Vector3 direction =
            origin ? origin->Forward().Normalized() : lantern::Vector3::Zero();
        lantern::Transform& transform = item->GetTransform();
        transform.SetParent(nullptr, true);
        transform.SetPositionAndRotation(position, rotation);
        item->GetGameObject().SetActive(true);
        // With the default powers, an item power of 2 and a mass of 1.5, a plain throw gives 3 × 2
        // / 1.5 = 4 and an aimed one 6 × 2 / 1.5 = 8. A heavier body therefore leaves more slowly.
        const float power = _isAiming ? _aimingThrowPower * item->AimingThrowPower()
                                      : throwPower * item->ThrowPower();
        if (auto* body = item->GetComponent<lantern::RigidBody>()) {
            // An item that lay kinematic (in a drawer, on a moving shelf) must fly all the same.
            body->SetKinematic(false);
            body->WakeUp();
            body->SetAngularVelocity(lantern::Vector3::Zero());
            body->SetVelocity(direction * (power / body->Mass()));
        }
    }
    OnInventoryUpdated.Raise(_items);
}

void Inventory::ClearInventory() {
    // Only the references are dropped; the item objects are neither destroyed nor activated.
    for (auto& slot : _items) slot.Reset();
    OnInventoryUpdated.Raise(_items);
}

bool Inventory::Compare(const CombinationConfig& config, const std::string& itemA,
                        const std::string& itemB) {
    // A row of Knife and Whetstone matches whichever of the two was dragged onto the other.
    return (config.itemA.Equals(itemA) && config.itemB.Equals(itemB)) ||
           (config.itemA.Equals(itemB) && config.itemB.Equals(itemA));
}

bool Inventory::MoveItem(int slotFrom, int slotTo) {
    if (!ValidSlot(slotFrom, "MoveItem") || !ValidSlot(slotTo, "MoveItem")) return false;
    // These are references into _items, so the swap below changes the slots themselves.
    auto& from = _items[static_cast<std::size_t>(slotFrom)];
    auto& to = _items[static_cast<std::size_t>(slotTo)];
    // Covers moving an item to a free slot: the empty reference goes back to the source. Two empty
    // slots also count as a move and raise the update.
    if (!from || !to) {
        std::swap(from, to);
        OnInventoryUpdated.Raise(_items);
        return true;
    }
    if (!combinationConfig) return false;
    const CombinationConfig* match = nullptr;
    const std::vector<CombinationConfig>& rows = combinationConfig->configs;
    // Stops at the first match. If rows 0 and 2 both fit and row 0 is unusable, row 2 is taken.
    for (std::size_t i = 0; i < rows.size() && !match; ++i) {
        // A row naming an item that has no template would take the ingredients and give
        // nothing back.
        if (std::find(m_unusableRows.begin(), m_unusableRows.end(), i) != m_unusableRows.end())
            continue;
        if (Compare(rows[i], from->id, to->id)) match = &rows[i];
    }
    if (!match) return false;
    // The table is a shared asset that the events below cannot change; a copy keeps the row
    // whatever they do.
    const CombinationConfig row = *match;
    // The special events fire before the ingredients are removed, so their handlers still find
    // both items in the slots.
    if (row.idName == "SharpKnife") {
        lantern::Log::Info("[Inventory.MoveItem] Собран острый нож");
        combineSharpKnife.Invoke();
    } else if (row.idName == "Shovel") {
        lantern::Log::Info("[Inventory.MoveItem] Собрана лопата");
        combineShovel.Invoke();
    }
    // Both slots are freed before the results are added, which makes room for two results even in
    // a full bar; a third needs another free slot. Results take the lowest free slot, not the
    // target: combining slots 1 and 3 with 0 and 2 occupied puts the first result in 1.
    RemoveItem(slotFrom, false);
    RemoveItem(slotTo, false);
    if (lantern::AudioSource* source = _audioSource.Get()) source->PlayOneShot(row.combineSound);
    lantern::World& world = GetWorld();
    for (const ItemId& result : row.results) {
        Item* original = ItemDisplayManager::GetItem(world, result);
        if (!original) continue;
        const lantern::Transform& pose = original->GetTransform();
        lantern::GameObject& copy =
            world.Instantiate(original->GetGameObject(), pose.Position(), pose.Rotation());
        // The copy is added and the template stays untouched. Listeners get one update per removal
        // and one per placed result, so a row with one result that fits raises three.
        AddItem(copy.GetComponent<Item>());
    }
    return true;
}

// Read by RemoveItem at the moment of the throw, so an item thrown after aiming has ended gets the
// plain power.
void Inventory::HandleBeginAiming(lantern::PointerEventData&) { _isAiming = true; }

void Inventory::HandleEndAiming(lantern::PointerEventData&) { _isAiming = false; }

void Inventory::HandleItemsSaved() {
    auto states = std::make_shared<std::vector<ItemState>>();
    states->reserve(static_cast<std::size_t>(_itemCount));
    for (int i = 0; i < _itemCount; ++i) {
        Item* item = _items[static_cast<std::size_t>(i)].Get();
        if (!item) {
            // An empty slot still writes an entry, because the position in the array is the slot
            // number on loading.
            states->push_back(ItemState::Empty());
            continue;
        }
        ItemState state;
        state.Id = item->id;
        state.UsageCount = item->usageCount.Value;
        // An item without a SaveableObject is saved without a guid and is made again from its
        // template on loading.
        if (SavingSystem::SaveableObject* saveable = item->SaveableObject())
            state.ItemGuid = saveable->ObjectGuid();
        states->push_back(std::move(state));
    }
    // A new array replaces the old one instead of being edited in place, so whoever still shares
    // the old array sees no change.
    _savedItems.Value = std::move(states);
}

void Inventory::HandleItemsLoaded(const SavingSystem::ItemStateArray& savedItems) {
    if (!savedItems) {
        lantern::Log::Error(
            "[Inventory.HandleItemsLoaded] The saved slots are none; the slots stay as they are");
        return;
    }
    const std::size_t count = savedItems->size();
    if (count != static_cast<std::size_t>(_itemCount)) {
        lantern::Log::Error("[Inventory.HandleItemsLoaded] {0} saved slots for a bar of {1}: {2}",
                            count, _itemCount,
                            count > static_cast<std::size_t>(_itemCount)
                                ? "the extra ones are left out"
                                : "the missing ones are empty");
    }
    // The array may be the very value that the next save rewrites: read a copy.
    const std::vector<ItemState> saved = *savedItems;
    // Gathered once before the loop; copies made for earlier slots are not in the list and cannot
    // be matched to later ones.
    const std::vector<Item*> sceneItems = GetWorld().FindObjectsOfType<Item>(true);
    // Runs over the bar's slots, not the saved entries: with 6 slots and 4 entries, slots 4 and 5
    // become empty. What the slots held before is overwritten, and listeners are told once at the
    // end.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        _items[i] = i < saved.size() ? GetItem(saved[i], sceneItems) : nullptr;
    }
    OnInventoryUpdated.Raise(_items);
}

// Turns one saved entry into an item for a slot: first the scene object with the same guid, else a
// new copy of the template with that id. Null means an empty slot, which follows from an empty id
// even if a guid was saved.
Item* Inventory::GetItem(const ItemState& savedItem, const std::vector<Item*>& saveableItems) {
    // A none text reads as empty.
    const std::string id = savedItem.Id.value_or("");
    const std::string itemGuid = savedItem.ItemGuid.value_or("");
    if (id.empty()) return nullptr;
    lantern::Transform* holder = itemContainersRoot.Get();
    // An empty ItemGuid (an item made at run time, such as a combination's result) names no
    // scene object: it must not take a level item that lacks a Guid of its own.
    for (Item* item : itemGuid.empty() ? std::vector<Item*>() : saveableItems) {
        SavingSystem::SaveableObject* saveable = item->SaveableObject();
        if (!saveable || saveable->ObjectGuid() != itemGuid) continue;
        item->usageCount.Value = savedItem.UsageCount;
        // The matched object may still be active in the level. It is hidden and moved under the
        // holder, the state AddItem gives a carried item, but without the pick-up message.
        item->GetGameObject().SetActive(false);
        if (holder) item->GetTransform().SetParent(holder, true);
        return item;
    }
    Item* original = ItemDisplayManager::GetItem(GetWorld(), id);
    // An id that no longer has a template leaves the slot empty.
    if (!original) return nullptr;
    lantern::GameObject& copy = GetWorld().Instantiate(original->GetGameObject(), holder);
    copy.SetActive(false);
    Item* item = copy.GetComponent<Item>();
    // The copy starts with the template's usage count, so the saved one has to be written over it.
    if (item) item->usageCount.Value = savedItem.UsageCount;
    return item;
}

}  // namespace Ferrowin::InventorySystem
