/*
 * Keeps the open and lock state of one usable object and raises events as it changes. Two paths
 * lead to an unlock: Interact, when the player uses the object, and UpdateUnlockedState, when a
 * condition target opens or closes. Both ask GetIsUnlockable, then try to use the required item
 * and may open through OpenAfterUnlocking. Opening and closing write _isOpen before raising the
 * event, so listeners read the new state. OnEnable wires the listeners and OnDisable has to undo
 * the same set.
 */
#include "game/interactions/interactable.h"

#include "game/interactions/message_interaction.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/item.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Ferrowin::Interactions {

void LockCondition::Bind(lantern::TypeBuilder<LockCondition>& type) {
    type.Name("Ferrowin.Interactions.LockCondition");
    type.Field("Target", &LockCondition::Target);
    type.Field("Invert", &LockCondition::Invert);
}

void IInteractable::Bind(lantern::TypeBuilder<IInteractable>& type) {
    type.Name("Ferrowin.Interactions.IInteractable");
}

void Interactable::Bind(lantern::TypeBuilder<Interactable>& type) {
    using lantern::Access;
    type.Name("Ferrowin.Interactions.Interactable");
    type.Implements<IInteractable>();
    type.Field("_openOnce", &Interactable::_openOnce, Access::Private);
    type.Field("_openAtStart", &Interactable::_openAtStart, Access::Private);
    type.Field("_openAfterUnlocking", &Interactable::_openAfterUnlocking, Access::Private);
    type.Field("_lockedAtStart", &Interactable::_lockedAtStart, Access::Private);
    type.Field("_unlockOnce", &Interactable::_unlockOnce, Access::Private);
    type.Field("_delayAfterUnlock", &Interactable::_delayAfterUnlock, Access::Private);
    type.Field("_itemIdRequiredToUnlock", &Interactable::_itemIdRequiredToUnlock, Access::Private);
    type.Field("_requiredInteractionsToUnlock", &Interactable::_requiredInteractionsToUnlock,
               Access::Private);
    type.Field("_isOpen", &Interactable::_isOpen, Access::Private);
    type.Field("_isLocked", &Interactable::_isLocked, Access::Private);
    type.Field("_hasOpened", &Interactable::_hasOpened, Access::Private);
    type.Field("_hasUnlocked", &Interactable::_hasUnlocked, Access::Private);
    type.Operation("Interact", &Interactable::Interact);
    type.Operation("ForceOpen", &Interactable::ForceOpen);
    type.Operation("ForceClose", &Interactable::ForceClose);
    type.Operation("SetInteractionState", &Interactable::SetInteractionState);
    type.Operation("ClearLockedState", &Interactable::ClearLockedState);
}

Interactable::Interactable() = default;

void Interactable::OnCreate() {
    // A loaded value wins over the scene's start value. No event is raised here, so listeners have
    // to read the state themselves.
    if (!_isOpen.IsLoaded) _isOpen.Value = _openAtStart;
    if (!_isLocked.IsLoaded) _isLocked.Value = _lockedAtStart;
    m_created = true;
    if (!_itemIdRequiredToUnlock.IsEmpty() &&
        !HasItemTemplate(GetWorld(), _itemIdRequiredToUnlock)) {
        lantern::Log::Error(
            "[Interactable.OnCreate] '{0}': no item template has the id '{1}'; only an item of that id unlocks it",
            GetGameObject().Name(), std::string(_itemIdRequiredToUnlock));
    }
    // A row without a target is only logged: GetIsUnlockable skips it, so it counts as met.
    for (std::size_t i = 0; i < _requiredInteractionsToUnlock.size(); ++i) {
        if (!_requiredInteractionsToUnlock[i].Target) {
            lantern::Log::Error(
                "[Interactable.OnCreate] '{0}': lock condition {1} names no interactable; it is "
                "left out",
                GetGameObject().Name(), i);
        }
    }
}

void Interactable::OnEnable() {
    // The object's own OnOpen drives the pick-up, so ToggleOpen, OpenAfterUnlocking and ForceOpen
    // can all trigger it.
    OnOpen.Add(this, &Interactable::TryPickUpItem);
    m_watched.clear();
    for (const LockCondition& row : _requiredInteractionsToUnlock) {
        Interactable* target = row.Target.Get();
        if (!target) continue;
        target->OnOpen.Add(this, &Interactable::UpdateUnlockedState);
        target->OnClose.Add(this, &Interactable::UpdateUnlockedState);
        // Remembered apart from the rows because ClearLockedState can empty those while the
        // subscriptions still stand; OnDisable works from this list.
        m_watched.emplace_back(target);
    }
}

void Interactable::OnDisable() {
    // The pause window's routine ends with the object; it must not leave Interact off for good.
    if (m_pauseWindow) {
        m_pauseWindow = false;
        _isInteractable = true;
    }
    OnOpen.Remove(this, &Interactable::TryPickUpItem);
    for (const lantern::Ref<Interactable>& watched : m_watched) {
        if (Interactable* target = watched.Get()) {
            target->OnOpen.Remove(this, &Interactable::UpdateUnlockedState);
            target->OnClose.Remove(this, &Interactable::UpdateUnlockedState);
        }
    }
    m_watched.clear();
}

bool Interactable::GetIsUnlockable() const {
    if (!ItemRequirementMet()) return false;
    for (const LockCondition& row : _requiredInteractionsToUnlock) {
        const Interactable* target = row.Target.Get();
        if (!target) continue;  // reported at creation
        // Without Invert an open target compares true with false and passes, while a closed one
        // compares false with false and fails; Invert swaps the two. With no rows and no required
        // item the result is true, so a locked object unlocks at its first use.
        if (target->_isOpen.Value == row.Invert) return false;
    }
    return true;
}

void Interactable::Interact() {
    if (!_isInteractable) return;
    if (_isUnlockedByManiac) {
        ToggleOpen();
        return;
    }
    if (!_isLocked.Value) {
        if (_openOnce && _hasOpened.Value) return;
        // Latched before the toggle, so under _openOnce only the first unforced use flips the
        // object. One that starts open is closed by that use.
        _hasOpened.Value = _openOnce;
        ToggleOpen();
        OnInteract.Raise();
        return;
    }
    if (!GetIsUnlockable()) {
        OnInteract.Raise();
        return;
    }
    if (_delayAfterUnlock != 0) StartRoutine(DisableInteractForTime(_delayAfterUnlock));
    // Cleared before OnUnlock, so its listeners already read IsLocked as false.
    _isLocked.Value = false;
    OnUnlock.Raise();
    TryUseItem();
    OpenAfterUnlocking();
    OnInteract.Raise();
}

void Interactable::ToggleOpen() {
    const bool wasOpen = _isOpen.Value;
    _isOpen.Value = !wasOpen;
    if (wasOpen) {
        OnClose.Raise();
    } else {
        OnOpen.Raise();
    }
}

void Interactable::OpenAfterUnlocking() {
    if (!_openAfterUnlocking || _hasUnlocked.Value) return;
    _hasUnlocked.Value = _unlockOnce;
    // This opening uses up the single one allowed by _openOnce: the next unforced Interact on the
    // unlocked object returns at once.
    _hasOpened.Value = _openOnce;
    _isOpen.Value = true;
    OnOpen.Raise();
}

// Runs when a watched target opens or closes. With two plain conditions and no required item, the
// first target opening leaves the object locked and the second unlocks it; when either closes
// again the object is relocked but not closed. The result is taken once, up front, because
// TryUseItem may remove a required item and a second check would then fail.
void Interactable::UpdateUnlockedState() {
    const bool unlockable = GetIsUnlockable();
    if (_isLocked.Value && unlockable) {
        // Listeners still see the object locked here, unlike an unlock by the player.
        OnUnlock.Raise();
        TryUseItem();
        OpenAfterUnlocking();
    }
    _isLocked.Value = !unlockable;
}

// _isLocked is left alone; Interact skips the lock check while _isUnlockedByManiac is set. An
// object already open raises no event.
void Interactable::ForceOpen() {
    _isUnlockedByManiac = true;
    if (!_isOpen.Value) {
        _isOpen.Value = true;
        OnOpen.Raise();
    }
}

void Interactable::ForceClose() {
    _isUnlockedByManiac = false;
    if (_isOpen.Value) {
        _isOpen.Value = false;
        OnClose.Raise();
    }
}

void Interactable::SetInteractionState(bool state) { _isInteractable = state; }

// _isLocked keeps its value, so a locked object still goes through the unlock branch at its next
// unforced use. The subscriptions in m_watched also stay until OnDisable.
void Interactable::ClearLockedState() {
    _itemIdRequiredToUnlock = InventorySystem::ItemId(std::string());
    _requiredInteractionsToUnlock.clear();
}

// m_pauseWindow marks that this routine turned Interact off, which is how OnDisable knows to turn
// it on again. A plain SetInteractionState(false) leaves the mark unset and so outlasts a disable.
lantern::Routine Interactable::DisableInteractForTime(float time) {
    _isInteractable = false;
    m_pauseWindow = true;
    co_await lantern::WaitSeconds(time);
    m_pauseWindow = false;
    _isInteractable = true;
}

namespace {

/// The first item in the inventory's slots whose id is `id`, or null.
InventorySystem::Item* CarriedItem(const InventorySystem::Inventory& inventory,
                                   const InventorySystem::ItemId& id) {
    for (const lantern::Ref<InventorySystem::Item>& slot : inventory.Items()) {
        InventorySystem::Item* item = slot.Get();
        if (item && id.Equals(item->id)) return item;
    }
    return nullptr;
}

}  // namespace

bool Interactable::ItemRequirementMet() const {
    const InventorySystem::Inventory* inventory = InventorySystem::Inventory::Instance.Get();
    // Without an inventory the item rule counts as met. With one, carrying the item is not enough:
    // the bar must exist and have that id selected.
    if (_itemIdRequiredToUnlock.IsEmpty() || !inventory) return true;
    if (!CarriedItem(*inventory, _itemIdRequiredToUnlock)) return false;
    const InventorySystem::InventoryUI* bar = InventorySystem::InventoryUI::Instance.Get();
    return bar && _itemIdRequiredToUnlock.Equals(bar->SelectedItemId());
}

void Interactable::TryUseItem() {
    InventorySystem::Inventory* inventory = InventorySystem::Inventory::Instance.Get();
    if (!inventory) return;
    InventorySystem::Item* item = CarriedItem(*inventory, _itemIdRequiredToUnlock);
    if (!item) return;
    if (!item->Use()) return;
    const InventorySystem::InventoryUI* bar = InventorySystem::InventoryUI::Instance.Get();
    // The selected slot is emptied because ItemRequirementMet accepts a required item only while
    // it is selected. If Use returned false, this point is not reached and the item stays.
    if (bar) inventory->RemoveItem(bar->SelectedSlot(), false);
}

void Interactable::TryPickUpItem() {
    InventorySystem::Item* item = GetComponent<InventorySystem::Item>();
    if (!item) return;
    // Closed again without OnClose, so listeners that run after this one read IsOpened as false.
    _isOpen.Value = false;
    OnInteract.Raise();
    if (InventorySystem::Inventory* inventory = InventorySystem::Inventory::Instance.Get()) {
        inventory->AddItem(item);
    } else {
        lantern::Log::Error(
            "[Interactable.TryPickUpItem] '{0}': there is no inventory to pick the item up into",
            GetGameObject().Name());
    }
}

}  // namespace Ferrowin::Interactions
