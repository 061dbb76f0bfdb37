#pragma once
// A trigger volume that fires after an object with a given tag has stayed inside it long enough.

#include <string>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"

/// Every physics step in which a collider tagged `targetTag` stays inside the volume adds the
/// step time to `stayTime`; at `timeToEvent` it fires `onLockedEvent` while locked, else
/// `onStayEvent`, and starts again from 0 (so it repeats while the object stays). A tagged
/// collider leaving resets the count. Several tagged colliders inside add up.
class AITriggerEvent : public lantern::Component {
    LANTERN_CLASS(AITriggerEvent, lantern::Component)
public:
    void OnTriggerStay(lantern::Collider& other) override;
    void OnTriggerExit(lantern::Collider& other) override;
    /// Unlocks for good: the stay event fires from now on.
    void UnlockTrigger();

    float StayTime() const { return stayTime; }
    bool IsLocked() const { return isLocked; }

private:
    std::string targetTag;
    lantern::InspectorEvent onStayEvent;
    lantern::InspectorEvent onLockedEvent;
    float timeToEvent = 2;
    float stayTime = 0;
    bool isLocked = false;
};
