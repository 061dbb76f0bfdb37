#include "engine/core/register_core.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace lantern {

void RegisterEngineCore() {
    auto& registry = TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Lantern");
    registry.AddToLibrary(lib, TypeOf<Component>());
    registry.AddToLibrary(lib, TypeOf<Transform>());
    registry.AddToLibrary(lib, TypeOf<GameObject>());
}

}  // namespace lantern
