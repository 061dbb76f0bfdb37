#pragma once
// The settings' language drop-down: shows the current language (and follows it, whoever changes
// it) and applies the player's choice through the language chooser, so the labels, the subtitles
// and the voiced lines all switch and the choice is kept for the next start.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"
#include "game/language/language_type.h"

namespace lantern {
class Dropdown;
}
class LocalizationUtils;

class LanguageDropdown : public lantern::Component {
    LANTERN_CLASS(LanguageDropdown, lantern::Component)
public:
    /// Its options are the languages in enumeration order (Russian, English).
    lantern::Ref<lantern::Dropdown> dropdown;
    lantern::Ref<LocalizationUtils> languageUtils;

    /// Applies language number `index`.
    void Choose(int index);

    void OnStart() override;
    void OnDestroy() override;
    /// The language event outlives worlds: a world torn down without moments must not leave
    /// this component on it.
    ~LanguageDropdown() override;

private:
    void Show(LanguageType language);

    lantern::Subscription m_choice = 0;
    lantern::Subscription m_language = 0;
    bool m_subscribed = false;
};
