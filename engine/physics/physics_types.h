#pragma once
// The former name of register_physics.h, kept so that code written before the rename still builds.
// New code includes "engine/physics/register_physics.h" and calls lantern::RegisterEnginePhysics().

#include "engine/physics/register_physics.h"

namespace lantern {
inline void RegisterPhysicsTypes() { RegisterEnginePhysics(); }
}  // namespace lantern
