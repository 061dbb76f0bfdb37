#pragma once
// Timers that fire an inspector event some seconds after they are started: on game time (each
// start adds one more firing) or on real time (a restart replaces the pending firing).

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/routine.h"

/// Fires `onTimerEnd` `Timer` seconds of game time after every StartTimer; pending firings are
/// never cancelled, so two starts 1 s apart fire twice, 1 s apart. Frozen at time scale 0.
class EventTimer : public lantern::Component {
    LANTERN_CLASS(EventTimer, lantern::Component)
public:
    /// Seconds of game time, >= 0.
    float Timer = 5;
    lantern::InspectorEvent onTimerEnd;

    /// Schedules one more firing.
    void StartTimer();

private:
    /// The delayed call's target: raises onTimerEnd.
    void Event();
};

/// Fires `onTimerEnd` `Timer` seconds of real time after the latest StartTimer (earlier pending
/// firings are dropped); it runs on while the game is paused by time scale 0.
class EventTimerUnscaled : public lantern::Component {
    LANTERN_CLASS(EventTimerUnscaled, lantern::Component)
public:
    /// Seconds of real time, >= 0.
    float Timer = 5;
    lantern::InspectorEvent onTimerEnd;

    /// Restarts the timer.
    void StartTimer();
    /// Whether a firing is pending.
    bool IsRunning() const { return TimerCoroutine != 0; }

    /// Routines end with the object's deactivation, and so does the pending firing.
    void OnDisable() override { TimerCoroutine = 0; }

private:
    lantern::Routine Wait();

    /// The running timer routine; 0 when none.
    lantern::RoutineId TimerCoroutine = 0;
};
