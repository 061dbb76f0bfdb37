/*
 * Keeps a drop-down and the current language in step in both directions. A choice in the list goes
 * through Choose to the language chooser, and a language event comes back through Show; list
 * positions and language values are the same numbers.
 */
#include "game/ui/language_dropdown.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/dropdown.h"
#include "game/language/localization.h"
#include "game/language/localization_utils.h"

void LanguageDropdown::Bind(lantern::TypeBuilder<LanguageDropdown>& type) {
    type.Name("LanguageDropdown");
    type.Field("dropdown", &LanguageDropdown::dropdown);
    type.Field("languageUtils", &LanguageDropdown::languageUtils);
    type.Operation("Choose", &LanguageDropdown::Choose);
}

void LanguageDropdown::OnStart() {
    // The list is set to the present language before its listener is added.
    Show(Localization::CurrentLanguage());
    if (lantern::Dropdown* list = dropdown.Get()) {
        m_choice = list->onValueChanged.AddListener([this](const lantern::Arg& arg) {
            if (const int* index = std::get_if<int>(&arg)) Choose(*index);
        });
    }
    m_language = Localization::OnLangaugeSet.Add([this](LanguageType language) { Show(language); });
    m_subscribed = true;
}

void LanguageDropdown::OnDestroy() {
    // Without a finished OnStart there are no subscriptions to remove.
    if (!m_subscribed) return;
    Localization::OnLangaugeSet.Remove(m_language);
    if (lantern::Dropdown* list = dropdown.Get()) list->onValueChanged.RemoveListener(m_choice);
}

void LanguageDropdown::Show(LanguageType language) {
    if (lantern::Dropdown* list = dropdown.Get()) {
        // Setting the value silently breaks the circle: a notification would call Choose again for
        // a language that has just been set.
        list->SetValueWithoutNotify(static_cast<int>(language));
    }
}

void LanguageDropdown::Choose(int index) {
    if (LocalizationUtils* utils = languageUtils.Get()) {
        utils->SetLanguage(index);
    } else {
        lantern::Log::Error("[LanguageDropdown.Choose] '{0}' has no language chooser set",
                            GetGameObject().Name());
    }
}

LanguageDropdown::~LanguageDropdown() {
    if (m_subscribed) Localization::OnLangaugeSet.Remove(m_language);
}
