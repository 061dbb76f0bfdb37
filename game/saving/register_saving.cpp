/*
 * Makes the saving classes known to the type registry under the game's code library. One call adds
 * the scalar saveable values, one pair adds the array and list templates for each element kind,
 * and a last one adds the save system, the components and the triggers.
 */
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

// An empty tag that only carries a pack of types, so that the lambda below can deduce E from its
// argument.
template <typename... E>
struct ElementKinds {};

}  // namespace

void RegisterGameSaving() {
    using namespace SavingSystem;
    using InventorySystem::ItemState;
    auto& registry = lantern::TypeRegistry::Instance();
    registry.AddTypes<ISaveable<>, SaveableFloat, SaveableDouble, SaveableInt, SaveableShort,
                      SaveableUInt, SaveableLong, SaveableULong, SaveableBoolean, SaveableChar,
                      SaveableVector3, SaveableVector2, SaveableQuaternion, SaveableString>(
        kGameLibrary);
    // Arrays and lists of every stored kind.
    [&]<typename... E>(ElementKinds<E...>) {
        // The pack expands to one class per element kind, so float gives SaveableArray<float> here
        // and SaveableList<float> below.
        registry.AddTypes<SaveableArray<E>...>(kGameLibrary);
        registry.AddTypes<SaveableList<E>...>(kGameLibrary);
    }(ElementKinds<float, ItemState, bool, std::int32_t, std::int16_t, std::int64_t, std::uint32_t,
                   std::uint64_t, double, char16_t, std::optional<std::string>>{});
    registry.AddTypes<ISaveSystem, SaveableComponent, SaveableParameters, SaveSystem,
                      SaveableObject, SaveEvent, SaveDebugger, SaveTest>(kGameLibrary);
}

}  // namespace Ferrowin
