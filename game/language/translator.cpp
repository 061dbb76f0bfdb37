/*
 * Replaces label texts in place with their translation, at the first frame and after each language
 * change. OnStart gathers the labels once into adapters that hide which of two label kinds they
 * wrap, subscribes to the language event, and runs the first pass. No source text is kept aside,
 * so each pass translates whatever the label shows at that moment. The subscription must end with
 * the component, because the event is static and outlives it.
 */
#include "game/language/translator.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/styled_text.h"
#include "engine/ui/text.h"
#include "game/language/localization.h"

void Translator::TextAdapter::Bind(lantern::TypeBuilder<TextAdapter>& type) {
    type.Name("Translator.TextAdapter");
    type.Field("textMesh", &TextAdapter::textMesh, lantern::Access::Private);
    type.Field("text", &TextAdapter::text, lantern::Access::Private);
}

Translator::TextAdapter::TextAdapter(lantern::Text* label) : text(label) {}

Translator::TextAdapter::TextAdapter(lantern::StyledText* label) : textMesh(label) {}

// An adapter whose label is gone yields "", which TranslateAll skips, so the list may hold labels
// destroyed since it was gathered.
std::string Translator::TextAdapter::Text() const {
    if (auto* styled = textMesh.Get()) return styled->text;
    if (auto* basic = text.Get()) return basic->text;
    return "";
}

void Translator::TextAdapter::SetText(const std::string& value) {
    if (auto* styled = textMesh.Get()) styled->text = value;
    if (auto* basic = text.Get()) basic->text = value;
}

void Translator::Bind(lantern::TypeBuilder<Translator>& type) {
    type.Name("Translator");
    type.Field("texts", &Translator::texts, lantern::Access::Private);
    type.Field("subtitles", &Translator::subtitles);
    type.Field("infoMessege", &Translator::infoMessege);
    type.Field("HintText", &Translator::HintText);
    type.Operation("TranslateAll", &Translator::TranslateAll);
    type.Operation("TranslateSubtitles", &Translator::TranslateSubtitles);
    type.Operation("TranslateInfoMessege", &Translator::TranslateInfoMessege);
    type.Operation("TranslateHintText", &Translator::TranslateHintText);
}

void Translator::OnStart() {
    // Has to come first, because TranslateAll goes through the list filled here.
    PrepareChilds();
    // The list of subscribers is static and the world may go away without destroy steps (at
    // the end of a run): the handler holds the component weakly.
    m_languageSubscription = Localization::OnLangaugeSet.Add(
        [self = lantern::Ref<Translator>(this)](LanguageType language) {
            if (Translator* translator = self.Get()) translator->OnSetLanguage(language);
        });
    TranslateAll();
    TranslateAdsTexts();
}

void Translator::PrepareChilds() {
    const lantern::GameObject& root = GetGameObject();
    // The list is also a bound field, so entries it already holds are dropped rather than joined
    // by a second set.
    texts.clear();
    for (lantern::StyledText* label : root.GetComponentsInChildren<lantern::StyledText>(true)) {
        texts.emplace_back(label);
    }
    for (lantern::Text* label : root.GetComponentsInChildren<lantern::Text>(true)) {
        texts.emplace_back(label);
    }
}

void Translator::OnSetLanguage(LanguageType) {
    TranslateAll();
    TranslateAdsTexts();
}

void Translator::TranslateAll() {
    for (TextAdapter& adapter : texts) {
        if (!adapter.Text().empty()) adapter.SetText(Translate(adapter.Text()));
    }
}

// These labels are not kept in the list: the tagged objects are searched again on every call, so
// ones that appeared since the last pass are picked up.
void Translator::TranslateAdsTexts() {
    for (lantern::GameObject* ads : GetWorld().FindObjectsWithTag("Ads")) {
        for (lantern::StyledText* label : ads->GetComponentsInChildren<lantern::StyledText>(true)) {
            if (!label->text.empty()) label->text = Translate(label->text);
        }
        for (lantern::Text* label : ads->GetComponentsInChildren<lantern::Text>(true)) {
            if (!label->text.empty()) label->text = Translate(label->text);
        }
    }
}

// Shared by the three single-label requests; an unset or destroyed label is ignored, as is an
// empty one.
void Translator::TranslateLabel(const lantern::Ref<lantern::StyledText>& label) {
    lantern::StyledText* styled = label.Get();
    if (!styled || styled->text.empty()) return;
    styled->text = Translate(styled->text);
}

void Translator::TranslateSubtitles() { TranslateLabel(subtitles); }

void Translator::TranslateInfoMessege() { TranslateLabel(infoMessege); }

void Translator::TranslateHintText() { TranslateLabel(HintText); }

// A world torn down without moments (tests, the end of the program) destroys us without
// OnDestroy; the language event outlives it.
Translator::~Translator() {
    // Zero means there is nothing to remove: either OnStart never subscribed or OnDestroy has
    // already run.
    if (m_languageSubscription != 0) Localization::OnLangaugeSet.Remove(m_languageSubscription);
}

void Translator::OnDestroy() {
    // Removed whether or not the table loaded: a subscription left behind would outlive us.
    Localization::OnLangaugeSet.Remove(m_languageSubscription);
    // Cleared so that the destructor, which runs later, does not remove the same subscription
    // twice.
    m_languageSubscription = 0;
}
