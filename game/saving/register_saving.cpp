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
namespace {

template <typename... E>
struct ElementKinds {};

}  // namespace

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
    // Arrays and lists of every stored kind.
    [&]<typename... E>(ElementKinds<E...>) {
        (add(lantern::TypeOf<SaveableArray<E>>()), ...);
        (add(lantern::TypeOf<SaveableList<E>>()), ...);
    }(ElementKinds<float, ItemState, bool, std::int32_t, std::int16_t, std::int64_t, std::uint32_t,
                   std::uint64_t, double, char16_t, std::optional<std::string>>{});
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
