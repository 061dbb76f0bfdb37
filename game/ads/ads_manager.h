#pragma once
// The one persistent ad manager: interstitials paced by a minimum interval on the local wall
// clock, with the game's cross-promotion panels as the fallback, and rewarded ads whose reward
// runs the caller's callback. One interstitial and one rewarded ad are kept loading through the
// ad network, retried with an exponential back-off.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/data_asset.h"
#include "engine/core/ref.h"
#include "game/ads/ads_sdk.h"

class AdsCustomUnit;
struct AdsSettings;

/// Callers reach the live manager through `Instance`; a second manager destroys its own object
/// at creation. The manager's object survives scene loads, so its panels (and its network) sit
/// under it. At the frame after its first, it reads `settings`, checks their forms and starts
/// the first enabled network on its own object (a HouseAdsNetwork serving `adsCustomUnits` is added
/// when there is none); malformed or missing settings: one error line and no network, so only
/// the fallback panels show. Retries are delayed calls (game time: they wait while the game is
/// paused); the interval is measured on the application's local wall clock.
class AdsManager : public lantern::Component {
    LANTERN_CLASS(AdsManager, lantern::Component)
public:
    /// The live manager, or none.
    static lantern::Ref<AdsManager> Instance;

    /// Minimum seconds between two interstitial showings (fallback panels included).
    float interstitialInterval = 60;
    /// The cross-promotion panels to fall back on; one is picked at random.
    std::vector<lantern::Ref<AdsCustomUnit>> adsCustomUnits;
    /// The SDK key and ad unit ids (content/data/AdsSettings.json).
    lantern::AssetRef<AdsSettings> settings;

    void OnCreate() override;
    void OnStart() override;

    /// Asks the network to load an interstitial.
    void PreLoadInterstitial();
    /// Shows an interstitial, or a cross-promotion panel when none is ready, if the interval
    /// since the last showing has passed; otherwise nothing. Nothing either while an ad panel
    /// shows (it holds the time scale play needs back); the last showing time then stays.
    void ShowInterstitial();
    /// Keeps `onReward` (replacing an earlier one) and shows a rewarded ad if one is ready; the
    /// callback runs on each reward the network reports, until replaced.
    void ShowRewarded(std::function<void()> onReward);
    /// Whether a rewarded ad can be shown now (the network is on and has one loaded).
    bool IsRewardedReady() const;
    /// Whether the interval since the last interstitial has passed. A negative interval (the
    /// wall clock went back: a time zone or daylight-saving change) counts as passed.
    bool CanShowAd() const;

    /// The loaders the retries call.
    void LoadInterstitial();
    void LoadRewardedAd();

    /// The network in use once initialisation started; null while ads are off.
    IAdsSdk* Sdk() const { return m_sdkComponent ? m_sdk : nullptr; }
    int InterstitialRetryAttempt() const { return interstitialRetryAttempt; }
    int RewardedRetryAttempt() const { return rewardedRetryAttempt; }
    /// The retry delay after `attempt` consecutive failures: 2^min(6, attempt) seconds.
    static float RetryDelay(int attempt);

private:
    lantern::Routine InitializeSdk();
    void ShowCustomUnit();
    bool AdPanelShowing() const;
    std::int64_t Now() const;

    void OnSdkInitialized(const SdkConfiguration& configuration);
    void OnInterstitialLoaded(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const AdErrorInfo& error);
    void OnInterstitialDisplayed(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialClicked(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialHidden(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, const AdErrorInfo& error,
                                     const AdInfo& info);
    void OnRewardedLoaded(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedLoadFailed(const std::string& adUnitId, const AdErrorInfo& error);
    void OnRewardedDisplayed(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedClicked(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedRevenuePaid(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedHidden(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedDisplayFailed(const std::string& adUnitId, const AdErrorInfo& error,
                                 const AdInfo& info);
    void OnRewardReceived(const std::string& adUnitId, const AdReward& reward, const AdInfo& info);

    /// Microseconds on the local wall clock; the earliest value means "never".
    std::int64_t _lastAdTime = INT64_MIN;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    std::function<void()> onReward;

    IAdsSdk* m_sdk = nullptr;  // the network component, valid while m_sdkComponent lives
    lantern::Ref<lantern::Component> m_sdkComponent;
};
