/*
 * Lists the types of the language, dialogue and hint code in one call that files them under the
 * "Ferrowin.Game" library. Nested row types are named separately from the classes that hold them,
 * and in this list LocalizationBehaviour stands before Translator, which derives from it, and
 * Translator::TextAdapter before the Translator that stores it.
 */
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
    // The game's code library (the one game/services opens first).
    lantern::TypeRegistry::Instance()
        .AddTypes<LanguageType, LocalizationBehaviour, LocalizationUtils, Translator::TextAdapter,
                  Translator, DialogueManagerCharacterArray, PhraseAndLanguage::SetLanguage,
                  PhraseAndLanguage, DialogueManagerArray, DialogueManager, PhraseData, AIPhrase,
                  StepsData, HintManagerData, HintManager, ShowHintData, HintMark,
                  HintTextAnimation>("Ferrowin.Game");
}

}  // namespace Ferrowin
