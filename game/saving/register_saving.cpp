#include "game/saving/register_saving.h"

#include "game/saving/i_save_system.h"
#include "game/saving/save_event.h"
#include "game/saving/save_system.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_object.h"
#include "game/saving/saveable_parameters.h"
#include "game/saving/saveable_values.h"
#include "game/services/register_services.h"

namespace Ferrowin {

void RegisterGameSaving() {
    using namespace SavingSystem;
    using InventorySystem::ItemState;
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary(kGameLibrary);
    auto add = [&](const lantern::TypeInfo& type) { registry.AddToLibrary(lib, type); };
    add(lantern::TypeOf<ISaveable<>>());
    add(lantern::TypeOf<SaveableFloat>());
    add(lantern::TypeOf<SaveableDouble>());
    add(lantern::TypeOf<SaveableInt>());
    add(lantern::TypeOf<SaveableShort>());
    add(lantern::TypeOf<SaveableUInt>());
    add(lantern::TypeOf<SaveableLong>());
    add(lantern::TypeOf<SaveableULong>());
    add(lantern::TypeOf<SaveableBoolean>());
    add(lantern::TypeOf<SaveableChar>());
    add(lantern::TypeOf<SaveableVector3>());
    add(lantern::TypeOf<SaveableVector2>());
    add(lantern::TypeOf<SaveableQuaternion>());
    add(lantern::TypeOf<SaveableString>());
    add(lantern::TypeOf<SaveableArray<float>>());
    add(lantern::TypeOf<SaveableArray<ItemState>>());
    add(lantern::TypeOf<SaveableList<float>>());
    add(lantern::TypeOf<SaveableList<ItemState>>());
    add(lantern::TypeOf<ISaveSystem>());
    add(lantern::TypeOf<SaveableComponent>());
    add(lantern::TypeOf<SaveableParameters>());
    add(lantern::TypeOf<SaveSystem>());
    add(lantern::TypeOf<SaveableObject>());
    add(lantern::TypeOf<SaveEvent>());
    add(lantern::TypeOf<SaveDebugger>());
    add(lantern::TypeOf<SaveTest>());
}

}  // namespace Ferrowin
