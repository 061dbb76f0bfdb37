#pragma once
// Inspector events fired by a moment of the component's life or by an input button: the first
// frame, each enabling, a once-only call, a named button going down.

#include <string>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"

/// Fires `onStartEvent` at its first frame.
class EventStart : public lantern::Component {
    LANTERN_CLASS(EventStart, lantern::Component)
public:
    lantern::InspectorEvent onStartEvent;
    void OnStart() override;
};

/// StartEventOnce fires `myEvent` the first time only; OffOnceEvent uses the one time up
/// without firing. The flag lasts as long as the component (a scene reload resets it).
class OnceEvent : public lantern::Component {
    LANTERN_CLASS(OnceEvent, lantern::Component)
public:
    lantern::InspectorEvent myEvent;

    void StartEventOnce();
    void OffOnceEvent();
    bool HasBeenCalled() const { return hasBeenCalled; }

private:
    bool hasBeenCalled = false;
};

/// Fires `onEnable` each time the component becomes enabled (its object's first activation
/// included).
class OnEnableEvent : public lantern::Component {
    LANTERN_CLASS(OnEnableEvent, lantern::Component)
public:
    void OnEnable() override;

private:
    lantern::InspectorEvent onEnable;
};

/// Fires `ButtonDown` in every frame in which the input button named `keyMapping` (a button of
/// the input map) went down.
class KeyCodeEvent : public lantern::Component {
    LANTERN_CLASS(KeyCodeEvent, lantern::Component)
public:
    void OnUpdate() override;

private:
    std::string keyMapping;
    lantern::InspectorEvent ButtonDown;
};
