#pragma once
// The former name of register_ui.h, kept so that code written before the rename still builds.
// New code includes "engine/ui/register_ui.h" and calls lantern::RegisterEngineUi().

#include "engine/ui/register_ui.h"

namespace lantern {
inline void RegisterUiTypes() { RegisterEngineUi(); }
}  // namespace lantern
