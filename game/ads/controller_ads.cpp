/*
 * Passes interstitial requests from the scene on to the AdsManager, which it looks up again at
 * each call and reports as an error when there is none.
 */
#include "game/ads/controller_ads.h"

#include "engine/core/log.h"
#include "game/ads/ads_manager.h"

void ControllerAds::Bind(lantern::TypeBuilder<ControllerAds>& type) {
    type.Name("ControllerAds");
    type.Operation("PreloadInter", &ControllerAds::PreloadInter);
    type.Operation("ShowInter", &ControllerAds::ShowInter);
}

// The string is the operation name given in Bind; a rename has to change both.
void ControllerAds::OnStart() { Invoke("PreloadInter", 0.5f); }

void ControllerAds::PreloadInter() {
    if (AdsManager* manager = AdsManager::Instance.Get()) {
        manager->PreLoadInterstitial();
    } else {
        lantern::Log::Error("[ControllerAds.PreloadInter] There is no AdsManager");
    }
}

void ControllerAds::ShowInter() {
    if (AdsManager* manager = AdsManager::Instance.Get()) {
        manager->ShowInterstitial();
    } else {
        lantern::Log::Error("[ControllerAds.ShowInter] There is no AdsManager");
    }
}
