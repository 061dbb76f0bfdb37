#include "engine/core/core_types.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace lantern {

void RegisterCoreTypes() {
    auto& registry = TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Lantern");
    registry.AddToLibrary(lib, TypeOf<Component>());
    registry.AddToLibrary(lib, TypeOf<Transform>());
    registry.AddToLibrary(lib, TypeOf<GameObject>());
}

}  // namespace lantern
