/*
 * Adds the core's three classes to the shared type registry under one library name.
 */
#include "engine/core/register_core.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace lantern {

void RegisterEngineCore() {
    TypeRegistry::Instance().AddTypes<Component, Transform, GameObject>("Lantern");
}

}  // namespace lantern
