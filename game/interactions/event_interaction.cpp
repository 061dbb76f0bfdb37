/*
 * Passes code events on to events that designers fill in. The begin, locked and unlock moments
 * come from the Interactable, the end moments from the AnimationInteraction, both looked up on the
 * same object in OnCreate. OnEnable and OnDisable connect the two sources separately, so either
 * may be missing.
 */
#include "game/interactions/event_interaction.h"

#include "engine/core/game_object.h"
#include "game/interactions/animation_interaction.h"
#include "game/interactions/interactable.h"

namespace Ferrowin::Interactions {

void EventInteraction::Bind(lantern::TypeBuilder<EventInteraction>& type) {
    type.Name("Ferrowin.Interactions.EventInteraction");
    type.Field("onOpenBeginEvent", &EventInteraction::onOpenBeginEvent);
    type.Field("onOpenEndEvent", &EventInteraction::onOpenEndEvent);
    type.Field("onCloseBeginEvent", &EventInteraction::onCloseBeginEvent);
    type.Field("onCloseEndEvent", &EventInteraction::onCloseEndEvent);
    type.Field("onLockedEvent", &EventInteraction::onLockedEvent);
    type.Field("onUnlockEvent", &EventInteraction::onUnlockEvent);
}

void EventInteraction::OnCreate() {
    _targetInteraction = GetComponent<Interactable>();
    _targetAnimation = GetComponent<Animations::AnimationInteraction>();
}

void EventInteraction::OnEnable() {
    if (Interactable* target = _targetInteraction.Get()) {
        target->OnInteract.Add(this, &EventInteraction::OnInteract);
        target->OnUnlock.Add(this, &EventInteraction::OnUnlock);
        // The begin moments are taken from the interactable, not from the animation's own begin
        // events, so they also fire on objects that have no animation.
        target->OnOpen.Add(this, &EventInteraction::OnOpenBegin);
        target->OnClose.Add(this, &EventInteraction::OnCloseBegin);
    }
    if (Animations::AnimationInteraction* animation = _targetAnimation.Get()) {
        // Movement raises these after it has released the interactable, so designer events run
        // here can already interact with it again.
        animation->OnOpenEnd.Add(this, &EventInteraction::OnOpenEnd);
        animation->OnCloseEnd.Add(this, &EventInteraction::OnCloseEnd);
    }
}

// Has to undo exactly what OnEnable added; a pair left out would keep firing designer events while
// this component is disabled.
void EventInteraction::OnDisable() {
    if (Interactable* target = _targetInteraction.Get()) {
        target->OnInteract.Remove(this, &EventInteraction::OnInteract);
        target->OnUnlock.Remove(this, &EventInteraction::OnUnlock);
        target->OnOpen.Remove(this, &EventInteraction::OnOpenBegin);
        target->OnClose.Remove(this, &EventInteraction::OnCloseBegin);
    }
    if (Animations::AnimationInteraction* animation = _targetAnimation.Get()) {
        animation->OnOpenEnd.Remove(this, &EventInteraction::OnOpenEnd);
        animation->OnCloseEnd.Remove(this, &EventInteraction::OnCloseEnd);
    }
}

void EventInteraction::OnInteract() {
    const Interactable* target = _targetInteraction.Get();
    // The lock is read at the moment of the try; a try on an unlocked object fires nothing from
    // here.
    if (target && target->IsLocked()) onLockedEvent.Invoke();
}

}  // namespace Ferrowin::Interactions
