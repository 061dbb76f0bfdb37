/*
 * Keeps the current language, this component's languageId and the stored preferences in step.
 * OnStart either restores the stored number or picks one from the device language and marks the
 * first start as done. Changes go through Apply, which makes sure the phrase table is loaded
 * before it sets the language. The SetLanguage that takes a number and NextLanguage then record
 * the choice, while the enum overload changes the current language alone.
 */
#include "game/language/localization_utils.h"

#include <array>

#include "engine/core/host_world.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/app_services.h"
#include "game/language/localization.h"
#include "game/language/translator.h"

namespace {
// The first key is spelled differently from the field firtStartGame. Changing the key would make
// the next start run the first-start choice again.
constexpr const char* kFirstStartKey = "firstStartGame";
constexpr const char* kLanguageKey = "Language";
constexpr std::array<LanguageType, 2> kLanguages = {LanguageType::ru, LanguageType::eng};
}  // namespace

void LocalizationUtils::Bind(lantern::TypeBuilder<LocalizationUtils>& type) {
    type.Name("LocalizationUtils");
    type.Field("firtStartGame", &LocalizationUtils::firtStartGame, lantern::Access::Private);
    type.Field("languageId", &LocalizationUtils::languageId);
    // SetLanguage is overloaded, so the cast is needed to pick the version that takes a number.
    type.Operation("SetLanguage",
                   static_cast<void (LocalizationUtils::*)(int)>(&LocalizationUtils::SetLanguage));
    type.Operation("NextLanguage", &LocalizationUtils::NextLanguage);
    type.Operation("UpdateAll", &LocalizationUtils::UpdateAll);
}

void LocalizationUtils::OnCreate() { lantern::HostWorld::Anchor(*this); }

void LocalizationUtils::OnStart() {
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
    lantern::Preferences* prefs = services ? &services->Prefs() : nullptr;
    // Without app services the field keeps its own value; 0 means that no first-start choice has
    // been made.
    firtStartGame = prefs ? prefs->GetInt(kFirstStartKey, firtStartGame) : firtStartGame;
    if (firtStartGame != 0) {
        languageId = prefs ? prefs->GetInt(kLanguageKey, languageId) : languageId;
        SetLanguage(languageId);
        lantern::Log::Info("This system is in Load. ");
        return;
    }
    // Without app services this is false, so the first start falls back to English.
    const bool russian =
        services && services->App().SystemLanguage() == lantern::SystemLanguage::Russian;
    if (russian) {
        lantern::Log::Info("This system is in Russian. ");
        languageId = 0;
    } else {
        lantern::Log::Info("This system is in English. ");
        languageId = 1;
    }
    SetLanguage(languageId);
    firtStartGame = 1;
    if (prefs) {
        prefs->SetInt(kFirstStartKey, 1);
        prefs->SetInt(kLanguageKey, languageId);
    }
}

bool LocalizationUtils::Apply(LanguageType language) {
    lantern::HostWorld::Anchor(*this);
    // Init runs only when nothing is loaded. On failure the current language stays untouched, and
    // the callers that store a choice return before storing it.
    if (!Localization::IsInited() && !Localization::Init()) return false;
    Localization::SetCurrentLanguage(language);
    return true;
}

// A language chosen this way (a settings drop-down) is remembered as the chooser's own choice:
// the voiced lines read `languageId`, and the next start applies "Language".
void LocalizationUtils::SetLanguage(int value) {
    if (!Apply(static_cast<LanguageType>(value))) return;
    if (value != static_cast<int>(LanguageType::ru) && value != static_cast<int>(LanguageType::eng))
        return;
    languageId = value;
    if (lantern::AppServices* services = lantern::AppServices::Of(GetWorld())) {
        services->Prefs().SetInt(kLanguageKey, value);
    }
}

void LocalizationUtils::SetLanguage(LanguageType language) { Apply(language); }

void LocalizationUtils::NextLanguage() {
    const LanguageType current = Localization::CurrentLanguage();
    // -1 stands for a current language missing from kLanguages; the step below then gives (-1 + 1)
    // % 2 = 0, the first entry. From eng, index 1, it gives 2 % 2 = 0 and wraps to ru.
    int index = -1;
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (kLanguages[i] == current) index = static_cast<int>(i);
    }
    const int next = (index + 1) % static_cast<int>(kLanguages.size());
    if (!Apply(kLanguages[static_cast<std::size_t>(next)])) return;
    // The array index is stored as the language number, and OnStart later casts that number back
    // to LanguageType, so the order of kLanguages must match the enum values.
    languageId = next;
    if (lantern::AppServices* services = lantern::AppServices::Of(GetWorld())) {
        services->Prefs().SetInt(kLanguageKey, next);
    }
}

void LocalizationUtils::UpdateAll() {
    // Only the gathered labels are redone here; those under objects tagged "Ads" are left to each
    // Translator's own start and language-change handling.
    for (Translator* translator : GetWorld().FindObjectsOfType<Translator>(true))
        translator->TranslateAll();
}
