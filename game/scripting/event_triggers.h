#pragma once
// Inspector events fired by physics contacts: a trigger volume entered or left by an object of
// a given name or tag, and a collision faster than a threshold.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"

/// On an object with a trigger volume: fires when a collider whose object is named exactly
/// `targetName` enters or leaves it.
class EventTriggerObject : public lantern::Component {
    LANTERN_CLASS(EventTriggerObject, lantern::Component)
public:
    std::string targetName = "Doll";
    lantern::InspectorEvent onEnterEvent;
    lantern::InspectorEvent onExitEvent;

    void OnTriggerEnter(lantern::Collider& other) override;
    void OnTriggerExit(lantern::Collider& other) override;
};

/// On an object with a trigger volume: fires when a collider whose object's tag equals
/// `targetTag` enters or leaves it.
class EventTriggerTool : public lantern::Component {
    LANTERN_CLASS(EventTriggerTool, lantern::Component)
public:
    std::string targetTag;
    lantern::InspectorEvent onEnterEvent;
    lantern::InspectorEvent onExitEvent;

    void OnTriggerEnter(lantern::Collider& other) override;
    void OnTriggerExit(lantern::Collider& other) override;
};

/// Fires `onCollisionEvent` at most once per collision whose relative speed (m/s) is strictly
/// above `forceCollision`; with `surfaceTags` set, only when the other object has one of them.
class EventCollision : public lantern::Component {
    LANTERN_CLASS(EventCollision, lantern::Component)
public:
    void OnCollision(const lantern::Collision& collision) override;

private:
    std::vector<std::string> surfaceTags;
    float forceCollision = 0;
    lantern::InspectorEvent onCollisionEvent;
};
