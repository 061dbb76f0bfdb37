#pragma once
// The house ad network: the default network of a desktop build. It serves the game's own
// cross-promotion panels as interstitials and a countdown panel as the rewarded ad.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ads/ads_sdk.h"

class AdsCustomUnit;
class HouseRewardedPanel;

/// Put it on the AdsManager's object (beside it, in the same persistent tree as its panels).
/// Initialising and loading complete at once, inside the call, and a load never fails while the
/// kind has a panel; a kind without one fails its loads (one error line, the first time).
/// Interstitials take the panels in turn. A show fails while another ad panel shows.
/// Notifications: `displayed` when a panel appears, `clicked` when an interstitial panel's
/// install button opened its link, `rewardReceived` when the rewarded countdown ends, `hidden`
/// when the panel goes.
class HouseAdsNetwork : public lantern::Component, public IAdsSdk {
    LANTERN_CLASS(HouseAdsNetwork, lantern::Component)
public:
    /// The interstitial panels (the manager's fallback panels serve well).
    std::vector<lantern::Ref<AdsCustomUnit>> interstitialPanels;
    lantern::Ref<HouseRewardedPanel> rewardedPanel;

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                          const std::string& customData) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;

    /// Whether any of this network's panels shows now.
    bool PanelShowing() const;

private:
    void Listen();
    AdInfo Info(const std::string& adUnitId) const;

    std::string m_sdkKey;
    bool m_initialized = false;
    bool m_listening = false;
    std::string m_interstitialReady;  // the unit id of the loaded interstitial, or ""
    std::string m_rewardedReady;
    std::string m_showingUnit;  // the unit id of the ad on screen, or ""
    bool m_showingRewarded = false;
    std::size_t m_nextPanel = 0;
    bool m_toldNoInterstitialPanel = false;
    bool m_toldNoRewardedPanel = false;
};
