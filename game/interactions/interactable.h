#pragma once
// Interactable: the open/closed and locked/unlocked state of a usable object (door, drawer,
// hatch, switch, an item lying in the level) and the rules that move between them.

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/interactions/i_interactable.h"
#include "game/inventory/item_id.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

namespace Ferrowin::Interactions {

class Interactable;
class InteractionCheckAccess;
namespace Animations {
class AnimationInteraction;
}

/// One unlock rule: holds while `Target` is open (or, with `Invert`, while it is closed).
struct LockCondition {
    LANTERN_STRUCT(LockCondition, void)
    lantern::Ref<Interactable> Target;
    bool Invert = false;
};

/// Makes its object usable. Shows nothing itself: the reaction components beside it (sounds,
/// animations, designer events, messages) listen to its four events. A locked object opens
/// only when the required item is the selected one in the inventory and every LockCondition
/// holds. The four state flags are saved; everything else comes from the scene.
///
/// Interact, by state:
///   forced (ForceOpen)          flip open/closed; OnOpen/OnClose only
///   unlocked, open-once latched nothing
///   unlocked                    flip open/closed; OnOpen/OnClose, then OnInteract
///   locked, rules not met       OnInteract only (reactions see IsLocked true)
///   locked, rules met           unlock: pause window, OnUnlock, use the item, open if set up,
///                               then OnInteract
/// With an Item on the same object opening it picks the item up (it never stays open).
class Interactable final : public SavingSystem::SaveableComponent, public IInteractable {
    LANTERN_CLASS(Interactable, SavingSystem::SaveableComponent)
public:
    Interactable();

    lantern::Event<> OnInteract;
    lantern::Event<> OnOpen;
    lantern::Event<> OnClose;
    lantern::Event<> OnUnlock;

    void Interact() override;

    bool IsOpened() const { return _isOpen.Value; }
    /// The open state as it stands once this component is created, asked for before that too
    /// (for the reactions beside it that are created first).
    bool IsOpenedOnceCreated() const {
        return m_created || _isOpen.IsLoaded ? _isOpen.Value : _openAtStart;
    }
    bool IsLocked() const { return _isLocked.Value; }
    bool IsUnlockable() const { return GetIsUnlockable(); }
    /// Whether Interact does anything now (false during a movement or a pause window).
    bool IsInteractable() const { return _isInteractable; }

    /// Opens (or keeps open) whatever the locks say, and lets Interact toggle freely until
    /// ForceClose.
    void ForceOpen();
    /// Closes (or keeps closed) and gives the lock rules back.
    void ForceClose();
    /// Turns Interact on or off (not saved).
    void SetInteractionState(bool state);
    /// Drops the item and condition requirements until the scene is loaded again.
    void ClearLockedState();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class InteractionCheckAccess;
    friend class Animations::AnimationInteraction;

    bool GetIsUnlockable() const;
    bool ItemRequirementMet() const;
    void UpdateUnlockedState();
    void OpenAfterUnlocking();
    /// Opens a closed object or closes an open one, raising OnOpen or OnClose.
    void ToggleOpen();
    void TryPickUpItem();
    void TryUseItem();
    lantern::Routine DisableInteractForTime(float time);

    bool _openOnce = false;
    bool _openAtStart = false;
    bool _openAfterUnlocking = false;
    bool _lockedAtStart = false;
    bool _unlockOnce = false;
    float _delayAfterUnlock = 0;
    InventorySystem::ItemId _itemIdRequiredToUnlock;
    std::vector<LockCondition> _requiredInteractionsToUnlock;
    bool _isInteractable = true;
    SavingSystem::SaveableBoolean _isOpen;
    SavingSystem::SaveableBoolean _isLocked;
    SavingSystem::SaveableBoolean _hasOpened;
    SavingSystem::SaveableBoolean _hasUnlocked;
    bool _isUnlockedByManiac = false;

    // Condition targets this object listens to while enabled (the rows' targets at OnEnable).
    std::vector<lantern::Ref<Interactable>> m_watched;
    bool m_pauseWindow = false;  // DisableInteractForTime runs
    bool m_created = false;      // OnCreate ran (the start values are applied)
};

}  // namespace Ferrowin::Interactions
