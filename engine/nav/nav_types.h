#pragma once
// The former name of register_nav.h, kept so that code written before the rename still builds.
// New code includes "engine/nav/register_nav.h" and calls lantern::RegisterEngineNav().

#include "engine/nav/register_nav.h"

namespace lantern {
inline void RegisterNavTypes() { RegisterEngineNav(); }
}  // namespace lantern
