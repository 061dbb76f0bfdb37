#pragma once
// A scripted ad network for tests and demos: every outcome comes from its fields, in order.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/ads/ads_sdk.h"

/// Put it on the AdsManager's object instead of the house network. Lists hold 1 (success) or 0
/// (failure). Each load of a kind takes the next entry of that kind's load list and reports after
/// `loadDelay` seconds of real time; each show takes the next entry of its show list (0: the
/// display fails at once); a shown ad stays `showSeconds` of real time, and a rewarded one then
/// takes the next entry of `rewards` (0: the reward is withheld) before it is hidden. Past
/// the end of a list every outcome is a success. Initialising reports after `initializeDelay`.
/// It draws nothing. Every call and outcome is logged ("[ScriptedAdsNetwork] ..."), a load with
/// the seconds of game time since the kind's last failure report (none after a success): the retry
/// back-off as the network sees it (the manager's retries wait on game time).
class ScriptedAdsNetwork : public lantern::Component, public IAdsSdk {
    LANTERN_CLASS(ScriptedAdsNetwork, lantern::Component)
public:
    float initializeDelay = 0;
    float loadDelay = 1;
    float showSeconds = 2;
    std::vector<int> interstitialLoads;
    std::vector<int> rewardedLoads;
    std::vector<int> interstitialShows;
    std::vector<int> rewardedShows;
    std::vector<int> rewards;
    std::string rewardLabel = "coins";
    int rewardAmount = 1;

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

    void OnUpdate() override;

    /// Loads asked for so far, by kind.
    int InterstitialLoadsAsked() const { return m_kinds[0].loadsAsked; }
    int RewardedLoadsAsked() const { return m_kinds[1].loadsAsked; }

private:
    struct Kind {
        Kind(const char* kindName, AdUnitEvents* kindEvents, std::vector<int>* kindLoads,
             std::vector<int>* kindShows)
            : name(kindName), events(kindEvents), loads(kindLoads), shows(kindShows) {}
        const char* name;
        AdUnitEvents* events;
        std::vector<int>* loads;
        std::vector<int>* shows;
        int loadsAsked = 0;
        int showsAsked = 0;
        std::string ready;        // unit id of the loaded ad, or ""
        double lastFailure = -1;  // game time of the last load-failure report
    };
    void Load(Kind& kind, const std::string& adUnitId);
    void Show(Kind& kind, const std::string& adUnitId, bool rewardedAd);
    void After(float seconds, std::function<void()> action);
    double Now() const;

    Kind m_kinds[2] = {{"Interstitial", &interstitial, &interstitialLoads, &interstitialShows},
                       {"Rewarded", &rewarded, &rewardedLoads, &rewardedShows}};
    int m_rewardsAsked = 0;
    bool m_initialized = false;
    bool m_showing = false;
    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };
    std::vector<Pending> m_pending;
    std::uint64_t m_order = 0;
};
