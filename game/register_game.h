#pragma once
// The whole game's registration, in one place: every game folder's classes (after the engine's)
// and every content check the game adds to `stillhouse content check`. A new game folder adds
// its RegisterGame<Folder>() here and its library to the `game_modules` link target (the root
// CMakeLists.txt), and nowhere else.
//
// Header only, so that no library has to link every game module: the programs that register
// the whole game (the game program, the level tests and benchmarks) link `game_modules`.

#include "engine/runtime/register_engine.h"
#include "game/ads/ads_check.h"
#include "game/ads/register_ads.h"
#include "game/ai/register_ai.h"
#include "game/audio/register_audio.h"
#include "game/autoplay/register_autoplay.h"
#include "game/interactions/interaction_check.h"
#include "game/interactions/register_interactions.h"
#include "game/inventory/inventory_check.h"
#include "game/inventory/register_inventory.h"
#include "game/language/phrase_check.h"
#include "game/language/register_language.h"
#include "game/player/register_player.h"
#include "game/saving/register_saving.h"
#include "game/scripting/register_scripting.h"
#include "game/services/register_services.h"
#include "game/ui/register_ui.h"

namespace Ferrowin {

/// Registers every engine class, then every game folder's, each folder after the ones it builds
/// on. Safe to call again.
inline void RegisterGameModules() {
    lantern::RegisterEngine();
    RegisterGameServices();
    RegisterGameSaving();
    RegisterGameLanguage();
    RegisterGameAudio();
    RegisterGameInteractions();
    RegisterGamePlayer();
    RegisterGameUi();
    RegisterGameAds();
    RegisterGameScripting();
    RegisterGameAi();
    RegisterGameInventory();
    RegisterGameAutoplay();
}

/// Adds every game folder's checks to `content check`, in the order they report. Safe to call
/// again.
inline void RegisterGameContentChecks() {
    Language::RegisterLanguageContentChecks();
    Interactions::RegisterInteractionContentChecks();
    RegisterScriptingContentChecks();
    RegisterAdsContentChecks();
    RegisterAIContentChecks();
    InventorySystem::RegisterInventoryContentChecks();
}

}  // namespace Ferrowin
