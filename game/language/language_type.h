#pragma once
// The languages the game runs in. The value is also the stored setting and selects the phrase
// table's column value + 1.

#include "engine/core/type_of.h"

/// The game's languages, in their order: Russian first.
enum class LanguageType {
    ru = 0,
    eng = 1,
};

void LanternBindEnum(lantern::TypeBuilder<LanguageType>& type);
