#pragma once
// The former name of register_core.h, kept so that code written before the rename still builds.
// New code includes "engine/core/register_core.h" and calls lantern::RegisterEngineCore().

#include "engine/core/register_core.h"

namespace lantern {
inline void RegisterCoreTypes() { RegisterEngineCore(); }
}  // namespace lantern
