/*
 * Forwards save and load requests from three components to whichever ISaveSystem the service
 * locator holds. The components keep no state for this: each operation goes through the same two
 * helpers, which look the system up and call it. The Bind methods publish the operations by name.
 */
#include "game/saving/save_event.h"

#include "game/saving/i_save_system.h"
#include "game/services/service_locator.h"

namespace Ferrowin::SavingSystem {

namespace {

// Looked up at each request and not kept, so a save system that is registered later or replaced is
// still found.
ISaveSystem* Registered() { return Halvory::ServiceLocator::ServiceLocator::Get<ISaveSystem>(); }

void ForwardSave() {
    // Without a registered system the request is dropped silently.
    if (ISaveSystem* s = Registered()) s->Save();
}

void ForwardLoad() {
    if (ISaveSystem* s = Registered()) s->Load();
}

}  // namespace

void SaveEvent::Bind(lantern::TypeBuilder<SaveEvent>& type) {
    type.Name("Ferrowin.SavingSystem.SaveEvent");
    type.Operation("Save", &SaveEvent::Save);
    type.Operation("Load", &SaveEvent::Load);
}
void SaveEvent::Save() { ForwardSave(); }
void SaveEvent::Load() { ForwardLoad(); }

void SaveDebugger::Bind(lantern::TypeBuilder<SaveDebugger>& type) {
    type.Name("Ferrowin.SavingSystem.SaveDebugger");
    type.Operation("Save", &SaveDebugger::Save);
    type.Operation("Load", &SaveDebugger::Load);
}
void SaveDebugger::Save() { ForwardSave(); }
void SaveDebugger::Load() { ForwardLoad(); }

void SaveTest::Bind(lantern::TypeBuilder<SaveTest>& type) {
    using lantern::Access;
    type.Name("Ferrowin.SavingSystem.SaveTest");
    // The fields are private in the class and are bound as such; Bind can name them because it is
    // a member.
    type.Field("floatValue", &SaveTest::floatValue, Access::Private);
    type.Field("doubleValue", &SaveTest::doubleValue, Access::Private);
    type.Field("intValue", &SaveTest::intValue, Access::Private);
    type.Field("uintValue", &SaveTest::uintValue, Access::Private);
    type.Field("longValue", &SaveTest::longValue, Access::Private);
    type.Field("uLongValue", &SaveTest::uLongValue, Access::Private);
    type.Field("boolValue", &SaveTest::boolValue, Access::Private);
    type.Field("charValue", &SaveTest::charValue, Access::Private);
    type.Field("vec3Value", &SaveTest::vec3Value, Access::Private);
    type.Operation("Save", &SaveTest::Save);
    type.Operation("Load", &SaveTest::Load);
}
// Starts a save of the whole registered system, not just of this component's own values.
void SaveTest::Save() { ForwardSave(); }
void SaveTest::Load() { ForwardLoad(); }

}  // namespace Ferrowin::SavingSystem
