#pragma once
// What a test of the game's own menu (the MenuDemo scene) needs in its process: every class the
// scene uses registered, and no language left loaded by an earlier test.

#include "engine/runtime/register_engine.h"
#include "game/ads/register_ads.h"
#include "game/audio/register_audio.h"
#include "game/interactions/register_interactions.h"
#include "game/language/localization.h"
#include "game/language/register_language.h"
#include "game/player/register_player.h"
#include "game/ui/register_ui.h"

namespace stillhouse::test {

inline void PrepareMenuDemoTypes() {
    lantern::RegisterEngine();
    Ferrowin::RegisterGameLanguage();
    Ferrowin::RegisterGameAudio();
    Ferrowin::RegisterGameInteractions();
    Ferrowin::RegisterGamePlayer();
    Ferrowin::RegisterGameAds();
    Ferrowin::RegisterGameUi();
    Localization::Unload();
    Localization::OnLangaugeSet.RemoveAll();
}

}  // namespace stillhouse::test
