#pragma once
// Chooses the language at the very first start from the device's language, re-applies the
// player's choice on later starts, and offers the settings screen's language buttons.
//
// Preferences keys (ints): "firstStartGame" (1 once the first-start choice was made) and
// "Language" (the language last applied through this component).

#include "engine/core/component.h"
#include "game/language/language_type.h"

class LocalizationUtils : public lantern::Component {
    LANTERN_CLASS(LocalizationUtils, lantern::Component)
public:
    /// The language number last applied by this component; -1 until then.
    int languageId = -1;

    /// Applies language number `value` (0 Russian, 1 English); a table that cannot be loaded
    /// is one error line and the language stays.
    void SetLanguage(int value);
    /// Loads the table if needed and makes `language` current.
    void SetLanguage(LanguageType language);
    /// Switches to the next language in enumeration order, wrapping around, and stores it.
    void NextLanguage();
    /// Every Translator of the loaded scenes, inactive ones included, translates again.
    void UpdateAll();

    void OnCreate() override;
    void OnStart() override;

private:
    bool Apply(LanguageType language);

    int firtStartGame = 0;
};
