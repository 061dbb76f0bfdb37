#include "game/language/register_language.h"

#include "game/language/ai_phrase.h"
#include "game/language/dialogue_manager.h"
#include "game/language/hint_manager.h"
#include "game/language/hint_mark.h"
#include "game/language/hint_text_animation.h"
#include "game/language/language_type.h"
#include "game/language/localization_behaviour.h"
#include "game/language/localization_utils.h"
#include "game/language/translator.h"

namespace Ferrowin {

void RegisterGameLanguage() {
    auto& registry = lantern::TypeRegistry::Instance();
    // The game's code library (the one game/services opens first).
    auto& lib = registry.OpenLibrary("Ferrowin.Game");
    auto add = [&](const lantern::TypeInfo& type) { registry.AddToLibrary(lib, type); };
    add(lantern::TypeOf<LanguageType>());
    add(lantern::TypeOf<LocalizationBehaviour>());
    add(lantern::TypeOf<LocalizationUtils>());
    add(lantern::TypeOf<Translator::TextAdapter>());
    add(lantern::TypeOf<Translator>());
    add(lantern::TypeOf<DialogueManagerCharacterArray>());
    add(lantern::TypeOf<PhraseAndLanguage::SetLanguage>());
    add(lantern::TypeOf<PhraseAndLanguage>());
    add(lantern::TypeOf<DialogueManagerArray>());
    add(lantern::TypeOf<DialogueManager>());
    add(lantern::TypeOf<PhraseData>());
    add(lantern::TypeOf<AIPhrase>());
    add(lantern::TypeOf<StepsData>());
    add(lantern::TypeOf<HintManagerData>());
    add(lantern::TypeOf<HintManager>());
    add(lantern::TypeOf<ShowHintData>());
    add(lantern::TypeOf<HintMark>());
    add(lantern::TypeOf<HintTextAnimation>());
}

}  // namespace Ferrowin
