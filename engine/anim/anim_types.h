#pragma once
// The former name of register_anim.h, kept so that code written before the rename still builds.
// New code includes "engine/anim/register_anim.h" and calls lantern::RegisterEngineAnim().

#include "engine/anim/register_anim.h"

namespace lantern {
inline void RegisterAnimTypes() { RegisterEngineAnim(); }
}  // namespace lantern
