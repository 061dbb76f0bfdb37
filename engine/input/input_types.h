#pragma once
// The former name of register_input.h, kept so that code written before the rename still builds.
// New code includes "engine/input/register_input.h" and calls lantern::RegisterEngineInput().

#include "engine/input/register_input.h"

namespace lantern {
inline void RegisterInputTypes() { RegisterEngineInput(); }
}  // namespace lantern
