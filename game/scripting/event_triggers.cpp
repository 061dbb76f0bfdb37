/*
 * Turns physics callbacks into designer-wired events after a filter. The two trigger components
 * compare the other collider's object with a name or a tag, using the same test for entering and
 * leaving. EventCollision filters by impact speed and, if tags are listed, by the tag of the
 * object that was hit. No contact is remembered, so an exit fires without regard to whether its
 * enter did.
 */
#include "game/scripting/event_triggers.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

void EventTriggerObject::Bind(lantern::TypeBuilder<EventTriggerObject>& type) {
    type.Name("EventTriggerObject");
    type.Field("targetName", &EventTriggerObject::targetName);
    type.Field("onEnterEvent", &EventTriggerObject::onEnterEvent);
    type.Field("onExitEvent", &EventTriggerObject::onExitEvent);
}

void EventTriggerObject::OnTriggerEnter(lantern::Collider& other) {
    if (other.GetGameObject().Name() == targetName) onEnterEvent.Invoke();
}

void EventTriggerObject::OnTriggerExit(lantern::Collider& other) {
    if (other.GetGameObject().Name() == targetName) onExitEvent.Invoke();
}

void EventTriggerTool::Bind(lantern::TypeBuilder<EventTriggerTool>& type) {
    type.Name("EventTriggerTool");
    type.Field("targetTag", &EventTriggerTool::targetTag);
    type.Field("onEnterEvent", &EventTriggerTool::onEnterEvent);
    type.Field("onExitEvent", &EventTriggerTool::onExitEvent);
}

void EventTriggerTool::OnTriggerEnter(lantern::Collider& other) {
    if (other.GetGameObject().CompareTag(targetTag)) onEnterEvent.Invoke();
}

void EventTriggerTool::OnTriggerExit(lantern::Collider& other) {
    if (other.GetGameObject().CompareTag(targetTag)) onExitEvent.Invoke();
}

void EventCollision::Bind(lantern::TypeBuilder<EventCollision>& type) {
    using lantern::Access;
    type.Name("EventCollision");
    type.Field("surfaceTags", &EventCollision::surfaceTags, Access::Private);
    type.Field("forceCollision", &EventCollision::forceCollision, Access::Private);
    type.Field("onCollisionEvent", &EventCollision::onCollisionEvent, Access::Private);
}

void EventCollision::OnCollision(const lantern::Collision& collision) {
    // The length of the relative velocity, so the direction of the impact does not matter.
    const float speed = collision.relativeVelocity.Magnitude();
    // Without tags the speed alone decides, and the other object is not consulted, so this branch
    // also works when the collision carries no object.
    if (surfaceTags.empty()) {
        if (speed > forceCollision) onCollisionEvent.Invoke();
        return;
    }
    if (!collision.gameObject) return;
    for (const std::string& tag : surfaceTags) {
        if (collision.gameObject->CompareTag(tag) && speed > forceCollision) {
            onCollisionEvent.Invoke();
            // Stopping at the first match keeps one collision to one firing, even if a tag is
            // listed twice.
            return;
        }
    }
}
