#pragma once
// EventInteraction: an interactable's and its animation's moments as designer events.

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"

namespace Ferrowin::Interactions {

class Interactable;
namespace Animations {
class AnimationInteraction;
}

/// Fires the begin events when the interactable opens or closes (before any movement), the
/// end events when the animation on the same object finishes (never without one), the unlock
/// event on unlock and the locked event after a failed try on a locked object.
class EventInteraction final : public lantern::Component {
    LANTERN_CLASS(EventInteraction, lantern::Component)
public:
    lantern::InspectorEvent onOpenBeginEvent;
    lantern::InspectorEvent onOpenEndEvent;
    lantern::InspectorEvent onCloseBeginEvent;
    lantern::InspectorEvent onCloseEndEvent;
    lantern::InspectorEvent onLockedEvent;
    lantern::InspectorEvent onUnlockEvent;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInteract();
    void OnUnlock() { onUnlockEvent.Invoke(); }
    void OnOpenBegin() { onOpenBeginEvent.Invoke(); }
    void OnCloseBegin() { onCloseBeginEvent.Invoke(); }
    void OnOpenEnd() { onOpenEndEvent.Invoke(); }
    void OnCloseEnd() { onCloseEndEvent.Invoke(); }

    lantern::Ref<Interactable> _targetInteraction;
    lantern::Ref<Animations::AnimationInteraction> _targetAnimation;
};

}  // namespace Ferrowin::Interactions
