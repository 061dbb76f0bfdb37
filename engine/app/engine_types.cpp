/*
 * Registers the core types, then the types of the debug components.
 */
#include "engine/app/engine_types.h"

#include "engine/app/debug_components.h"
#include "engine/core/core_types.h"

namespace lantern {

void RegisterEngineTypes() {
    RegisterCoreTypes();
    RegisterDebugComponentTypes();
}

}  // namespace lantern
