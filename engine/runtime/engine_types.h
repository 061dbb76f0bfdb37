#pragma once
// The former name of register_engine.h, kept so that code written before the rename still builds.
// New code includes "engine/runtime/register_engine.h" and calls lantern::RegisterEngine().

#include "engine/runtime/register_engine.h"

namespace lantern {
inline void RegisterEngineTypes() { RegisterEngine(); }
}  // namespace lantern
