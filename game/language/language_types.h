#pragma once
// The former name of register_language.h, kept so that code written before the rename still builds.
// New code includes "game/language/register_language.h" and calls Ferrowin::RegisterGameLanguage().

#include "game/language/register_language.h"

namespace Ferrowin {
inline void RegisterLanguageTypes() { RegisterGameLanguage(); }
}  // namespace Ferrowin
