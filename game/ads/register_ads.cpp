/*
 * Adds the advertising types to the game's code library in a single call.
 */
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
    // A new advertising type has to join this list. The interface IAdsSdk is listed along with the
    // two networks, whose Bind functions declare that they implement it.
    lantern::TypeRegistry::Instance()
        .AddTypes<IAdsSdk, AdsSettings, AdsCustomUnit, AdsManager, HouseRewardedPanel,
                  HouseAdsNetwork, ScriptedAdsNetwork, AdsGetReward, ControllerAds, PracticeAds>(
            "Ferrowin.Game");
}

}  // namespace Ferrowin
