#include "engine/input/register_input.h"

#include "engine/core/type_of.h"
#include "engine/input/input_codes.h"

namespace lantern {

void RegisterEngineInput() {
    auto& registry = TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Lantern");
    registry.AddToLibrary(lib, TypeOf<Key>());
    registry.AddToLibrary(lib, TypeOf<GamepadAxis>());
    registry.AddToLibrary(lib, TypeOf<CursorLockMode>());
}

}  // namespace lantern
