#pragma once
// The ad network the game calls: the calls of an ad mediation SDK that AdsManager relies on,
// and the notifications it answers with. Implementations: HouseAdsNetwork (the game's own
// panels; the default) and ScriptedAdsNetwork (scripted outcomes for tests and demos). A vendor
// adapter fits behind the same interface.
//
// Contract every implementation keeps:
// - notifications come on the main thread, from inside a call or from a later frame;
// - InitializeSdk raises `sdkInitialized` once (after SetSdkKey);
// - every load ends in exactly one `loaded` or `loadFailed` of its kind;
// - a show of an ad that is not ready, or that cannot be shown now, raises `displayFailed`;
//   a shown ad raises `displayed`, later `hidden`; a rewarded ad may raise `rewardReceived`
//   before its `hidden`;
// - a shown ad is used up: the kind is not ready again until its next load succeeds.

#include <string>

#include "engine/core/event.h"
#include "engine/core/type_of.h"

/// What the network tells about an ad. Fields the manager ignores; logs and tests read them.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    /// What the showing earned, in dollars (0 for the house network).
    double revenue = 0;
};

/// Why a load or a show failed.
struct AdErrorInfo {
    int code = 0;
    std::string message;
};

/// The reward a rewarded ad grants.
struct AdReward {
    std::string label;
    int amount = 0;
};

/// The network's configuration as it reports it when initialised (the manager ignores it).
struct SdkConfiguration {
    std::string networkName;
};

/// The notifications of one ad kind, each with the ad unit id. Interstitials never raise
/// `revenuePaid` or `rewardReceived`.
struct AdUnitEvents {
    lantern::Event<const std::string&, const AdInfo&> loaded;
    lantern::Event<const std::string&, const AdErrorInfo&> loadFailed;
    lantern::Event<const std::string&, const AdInfo&> displayed;
    lantern::Event<const std::string&, const AdInfo&> clicked;
    lantern::Event<const std::string&, const AdInfo&> revenuePaid;
    lantern::Event<const std::string&, const AdInfo&> hidden;
    lantern::Event<const std::string&, const AdErrorInfo&, const AdInfo&> displayFailed;
    lantern::Event<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
};

class IAdsSdk {
    LANTERN_STRUCT(IAdsSdk, void)
    virtual ~IAdsSdk() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    /// Starts the network; `sdkInitialized` follows.
    virtual void InitializeSdk() = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    /// Shows a loaded interstitial. Placement and custom data are passed on to reports only.
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                  const std::string& customData = {}) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

    lantern::Event<const SdkConfiguration&> sdkInitialized;
    AdUnitEvents interstitial;
    AdUnitEvents rewarded;
};
