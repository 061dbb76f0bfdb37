/*
 * Connects a rewarded ad request to designer-wired events through the live AdsManager, and invokes
 * neither event when there is no manager.
 */
#include "game/ads/ads_get_reward.h"

#include "engine/core/log.h"
#include "game/ads/ads_manager.h"

void AdsGetReward::Bind(lantern::TypeBuilder<AdsGetReward>& type) {
    type.Name("AdsGetReward");
    type.Field("onReward", &AdsGetReward::onReward);
    type.Field("onNotReady", &AdsGetReward::onNotReady);
    type.Operation("RequestReward", &AdsGetReward::RequestReward);
}

void AdsGetReward::RequestReward() {
    AdsManager* manager = AdsManager::Instance.Get();
    if (!manager) {
        lantern::Log::Error("[AdsGetReward.RequestReward] There is no AdsManager");
        return;
    }
    // Read before ShowRewarded, since showing the ad may use it up and a later test could then
    // invoke onNotReady wrongly.
    const bool ready = manager->IsRewardedReady();
    // The manager outlives scenes; the reward reaches this component only while it lives.
    manager->ShowRewarded([self = lantern::Ref<AdsGetReward>(this)] {
        if (AdsGetReward* button = self.Get()) button->onReward.Invoke();
    });
    if (!ready) onNotReady.Invoke();
}
