/*
 * Translates a drop-down's options from phrases saved at start. OnStart copies the option texts
 * into m_phrases, subscribes to the language event and translates once; each later event runs
 * TranslateOptions again from the same copies.
 */
#include "game/ui/dropdown_translator.h"

#include "engine/core/host_world.h"
#include "engine/ui/dropdown.h"
#include "game/language/localization.h"

void DropdownTranslator::Bind(lantern::TypeBuilder<DropdownTranslator>& type) {
    type.Name("DropdownTranslator");
    type.Field("dropdown", &DropdownTranslator::dropdown);
    type.Operation("TranslateOptions", &DropdownTranslator::TranslateOptions);
}

void DropdownTranslator::OnStart() {
    lantern::HostWorld::Anchor(*this);
    if (lantern::Dropdown* list = dropdown.Get()) {
        // The copy must come before the first translation, which overwrites the option texts.
        // Otherwise a second language change would look up translated text instead of the phrase.
        for (const lantern::DropdownOption& option : list->options)
            m_phrases.push_back(option.text);
    }
    m_language = Localization::OnLangaugeSet.Add([this](LanguageType) { TranslateOptions(); });
    m_subscribed = true;
    TranslateOptions();
}

void DropdownTranslator::OnDestroy() {
    if (m_subscribed) Localization::OnLangaugeSet.Remove(m_language);
}

void DropdownTranslator::TranslateOptions() {
    lantern::Dropdown* list = dropdown.Get();
    // Localization is initialised on demand here; if that fails, the texts stay as they are.
    if (!list || (!Localization::IsInited() && !Localization::Init())) return;
    // Bounded by both lists: options added after the start have no saved phrase and are left
    // alone.
    for (std::size_t i = 0; i < list->options.size() && i < m_phrases.size(); ++i) {
        const std::string text = Localization::Translate(m_phrases[i]);
        // An empty translation falls back to the phrase itself, so an option is not blanked by a
        // missing entry.
        list->options[i].text = text.empty() ? m_phrases[i] : text;
    }
    list->RefreshShownValue();
}

DropdownTranslator::~DropdownTranslator() {
    // The flag keeps a component that never started from removing a subscription it never made.
    if (m_subscribed) Localization::OnLangaugeSet.Remove(m_language);
}
