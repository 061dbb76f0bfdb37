/*
 * Turns physics stay callbacks into a repeating timed event. Stay steps add up in `stayTime` until
 * the threshold picks one of two events by the lock state, and an exit clears the sum. The lock
 * only ever opens here, through `UnlockTrigger`.
 */
#include "game/ai/ai_trigger_event.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

void AITriggerEvent::Bind(lantern::TypeBuilder<AITriggerEvent>& type) {
    using lantern::Access;
    type.Name("AITriggerEvent");
    type.Field("targetTag", &AITriggerEvent::targetTag, Access::Private);
    type.Field("onStayEvent", &AITriggerEvent::onStayEvent, Access::Private);
    type.Field("onLockedEvent", &AITriggerEvent::onLockedEvent, Access::Private);
    type.Field("timeToEvent", &AITriggerEvent::timeToEvent, Access::Private);
    type.Field("stayTime", &AITriggerEvent::stayTime, Access::Private);
    type.Field("isLocked", &AITriggerEvent::isLocked, Access::Private);
    type.Operation("UnlockTrigger", &AITriggerEvent::UnlockTrigger);
}

void AITriggerEvent::OnTriggerStay(lantern::Collider& other) {
    if (other.GetGameObject().Tag() != targetTag) return;
    // With steps of 0.02 s and the default threshold of 2 s, one collider needs about 100 steps,
    // two together about 50.
    stayTime += GetWorld().GetTime().FixedDeltaTime();
    if (stayTime < timeToEvent) return;
    // Cleared before the event goes out, so a listener reading `StayTime()` sees 0. Time beyond
    // the threshold is dropped, not carried over.
    stayTime = 0;
    if (isLocked) {
        onLockedEvent.Invoke();
    } else {
        onStayEvent.Invoke();
    }
}

void AITriggerEvent::OnTriggerExit(lantern::Collider& other) {
    if (other.GetGameObject().Tag() == targetTag) stayTime = 0;
}

void AITriggerEvent::UnlockTrigger() { isLocked = false; }
