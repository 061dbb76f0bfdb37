/*
 * Registers the language values under the names "ru" and "eng".
 */
#include "game/language/language_type.h"

void LanternBindEnum(lantern::TypeBuilder<LanguageType>& type) {
    type.Name("LanguageType");
    type.Value("ru", LanguageType::ru);
    type.Value("eng", LanguageType::eng);
}
