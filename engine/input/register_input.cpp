/*
 * Enters three input types in the shared type registry under the name "Lantern".
 */
#include "engine/input/register_input.h"

#include "engine/core/type_of.h"
#include "engine/input/input_codes.h"

namespace lantern {

void RegisterEngineInput() {
    TypeRegistry::Instance().AddTypes<Key, GamepadAxis, CursorLockMode>("Lantern");
}

}  // namespace lantern
