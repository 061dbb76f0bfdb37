#pragma once
// The former name of register_services.h, kept so that code written before the rename still builds.
// New code includes "game/services/register_services.h" and calls Ferrowin::RegisterGameServices().

#include "game/services/register_services.h"

namespace Ferrowin {
inline void RegisterServicesTypes() { RegisterGameServices(); }
}  // namespace Ferrowin
