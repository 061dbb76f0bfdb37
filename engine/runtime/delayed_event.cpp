/*
 * Turns two time fields into a call by name: OnStart schedules "Fire", the name Bind registers,
 * and Fire raises the event. A repeatEvery of zero or less fires once.
 */
#include "engine/runtime/delayed_event.h"

namespace lantern {

void DelayedEvent::Bind(TypeBuilder<DelayedEvent>& type) {
    type.Name("Lantern.DelayedEvent");
    type.Field("delay", &DelayedEvent::delay);
    type.Field("repeatEvery", &DelayedEvent::repeatEvery);
    type.Field("onTime", &DelayedEvent::onTime);
    type.Operation("Fire", &DelayedEvent::Fire);
}

void DelayedEvent::OnStart() {
    if (repeatEvery > 0) {
        InvokeRepeating("Fire", delay, repeatEvery);
    } else {
        Invoke("Fire", delay);
    }
}

void DelayedEvent::Fire() { onTime.Invoke(); }

}  // namespace lantern
