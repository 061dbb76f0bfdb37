#include "game/ads/register_ads.h"

#include "engine/core/type_registry.h"
#include "game/ads/ads_custom_unit.h"
#include "game/ads/ads_get_reward.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_sdk.h"
#include "game/ads/ads_settings.h"
#include "game/ads/controller_ads.h"
#include "game/ads/house_ads_network.h"
#include "game/ads/house_rewarded_panel.h"
#include "game/ads/practice_ads.h"
#include "game/ads/scripted_ads_network.h"

namespace Ferrowin {

void RegisterGameAds() {
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Ferrowin.Game");
    auto add = [&](const lantern::TypeInfo& type) { registry.AddToLibrary(lib, type); };
    add(lantern::TypeOf<IAdsSdk>());
    add(lantern::TypeOf<AdsSettings>());
    add(lantern::TypeOf<AdsCustomUnit>());
    add(lantern::TypeOf<AdsManager>());
    add(lantern::TypeOf<HouseRewardedPanel>());
    add(lantern::TypeOf<HouseAdsNetwork>());
    add(lantern::TypeOf<ScriptedAdsNetwork>());
    add(lantern::TypeOf<AdsGetReward>());
    add(lantern::TypeOf<ControllerAds>());
    add(lantern::TypeOf<PracticeAds>());
}

}  // namespace Ferrowin
