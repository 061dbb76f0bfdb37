/*
 * Delays an event in two ways. EventTimer hands a named call to the component's scheduler and
 * keeps no record of it, while EventTimerUnscaled holds the id of its waiting routine so that a
 * restart can stop it.
 */
#include "game/scripting/event_timers.h"

#include "engine/core/type_builder.h"

void EventTimer::Bind(lantern::TypeBuilder<EventTimer>& type) {
    type.Name("EventTimer");
    type.Field("Timer", &EventTimer::Timer);
    type.Field("onTimerEnd", &EventTimer::onTimerEnd);
    type.Operation("StartTimer", &EventTimer::StartTimer);
    type.Operation("Event", &EventTimer::Event);
}

// The target is given by name, matching the operation registered in Bind, so a rename must cover
// both.
void EventTimer::StartTimer() { Invoke("Event", Timer); }

void EventTimer::Event() { onTimerEnd.Invoke(); }

void EventTimerUnscaled::Bind(lantern::TypeBuilder<EventTimerUnscaled>& type) {
    using lantern::Access;
    type.Name("EventTimerUnscaled");
    type.Field("Timer", &EventTimerUnscaled::Timer);
    type.Field("onTimerEnd", &EventTimerUnscaled::onTimerEnd);
    type.Field("TimerCoroutine", &EventTimerUnscaled::TimerCoroutine, Access::Private);
    type.Operation("StartTimer", &EventTimerUnscaled::StartTimer);
}

void EventTimerUnscaled::StartTimer() {
    if (TimerCoroutine != 0) StopRoutine(TimerCoroutine);
    TimerCoroutine = 0;
    TimerCoroutine = StartRoutine(Wait());
}

lantern::Routine EventTimerUnscaled::Wait() {
    co_await lantern::WaitRealSeconds(Timer);
    // Cleared before the event, so that a handler calling StartTimer does not try to stop the
    // routine it is running in.
    TimerCoroutine = 0;
    onTimerEnd.Invoke();
}
