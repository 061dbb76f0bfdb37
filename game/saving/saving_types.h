#pragma once
// The former name of register_saving.h, kept so that code written before the rename still builds.
// New code includes "game/saving/register_saving.h" and calls Ferrowin::RegisterGameSaving().

#include "game/saving/register_saving.h"

namespace Ferrowin {
inline void RegisterSavingTypes() { RegisterGameSaving(); }
}  // namespace Ferrowin
