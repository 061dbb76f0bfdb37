/*
 * Passes moments on to designer-wired events. EventStart and OnEnableEvent forward a lifecycle
 * callback directly, and KeyCodeEvent polls the input system in its frame update. OnceEvent
 * instead waits for its operations to be called, and both of them work through one flag.
 */
#include "game/scripting/event_moments.h"

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"

void EventStart::Bind(lantern::TypeBuilder<EventStart>& type) {
    type.Name("EventStart");
    type.Field("onStartEvent", &EventStart::onStartEvent);
}

void EventStart::OnStart() { onStartEvent.Invoke(); }

void OnceEvent::Bind(lantern::TypeBuilder<OnceEvent>& type) {
    using lantern::Access;
    type.Name("OnceEvent");
    type.Field("myEvent", &OnceEvent::myEvent);
    type.Field("hasBeenCalled", &OnceEvent::hasBeenCalled, Access::Private);
    type.Operation("StartEventOnce", &OnceEvent::StartEventOnce);
    type.Operation("OffOnceEvent", &OnceEvent::OffOnceEvent);
}

void OnceEvent::StartEventOnce() {
    if (hasBeenCalled) return;
    // Set first, so that the event calling back in does not fire it twice.
    hasBeenCalled = true;
    myEvent.Invoke();
}

// Shares the flag with StartEventOnce: called before the first start, it makes that start return
// without firing; called after it, it changes nothing.
void OnceEvent::OffOnceEvent() { hasBeenCalled = true; }

void OnEnableEvent::Bind(lantern::TypeBuilder<OnEnableEvent>& type) {
    using lantern::Access;
    type.Name("OnEnableEvent");
    type.Field("onEnable", &OnEnableEvent::onEnable, Access::Private);
}

void OnEnableEvent::OnEnable() { onEnable.Invoke(); }

void KeyCodeEvent::Bind(lantern::TypeBuilder<KeyCodeEvent>& type) {
    using lantern::Access;
    type.Name("KeyCodeEvent");
    type.Field("keyMapping", &KeyCodeEvent::keyMapping, Access::Private);
    type.Field("ButtonDown", &KeyCodeEvent::ButtonDown, Access::Private);
}

void KeyCodeEvent::OnUpdate() {
    // Looked up anew in each update, and the result may be null; such a frame passes without
    // firing.
    const lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld());
    if (input && input->GetButtonDown(keyMapping)) ButtonDown.Invoke();
}
