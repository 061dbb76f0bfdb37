/*
 * Keeps one manager alive, starts an ad network for it and decides what a show request puts on
 * screen. OnCreate settles which manager stays, OnStart runs InitializeSdk, and the network's
 * initialised event leads to OnSdkInitialized, which connects the handlers and asks for the first
 * rewarded ad. From then on the handlers drive reloading and retries. The show methods reach the
 * network through Sdk(), which may be null at any time; interstitials then fall back on a panel,
 * while rewarded requests only log.
 */
#include "game/ads/ads_manager.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/app_services.h"
#include "game/ads/ads_custom_unit.h"
#include "game/ads/ads_settings.h"
#include "game/ads/house_ads_network.h"
#include "game/ads/house_rewarded_panel.h"

lantern::Ref<AdsManager> AdsManager::Instance;

void AdsManager::Bind(lantern::TypeBuilder<AdsManager>& type) {
    using lantern::Access;
    type.Name("AdsManager");
    type.Field("interstitialInterval", &AdsManager::interstitialInterval);
    type.Field("adsCustomUnits", &AdsManager::adsCustomUnits);
    type.Field("interstitialAdUnitId", &AdsManager::interstitialAdUnitId, Access::Private);
    type.Field("rewardedAdUnitId", &AdsManager::rewardedAdUnitId, Access::Private);
    type.Field("interstitialRetryAttempt", &AdsManager::interstitialRetryAttempt, Access::Private);
    type.Field("rewardedRetryAttempt", &AdsManager::rewardedRetryAttempt, Access::Private);
    type.Field("settings", &AdsManager::settings);
    // The load failure handlers pass LoadInterstitial and LoadRewardedAd to Invoke as strings, so
    // a method renamed here has to be renamed there as well.
    type.Operation("PreLoadInterstitial", &AdsManager::PreLoadInterstitial);
    type.Operation("ShowInterstitial", &AdsManager::ShowInterstitial);
    type.Operation("LoadInterstitial", &AdsManager::LoadInterstitial);
    type.Operation("LoadRewardedAd", &AdsManager::LoadRewardedAd);
}

void AdsManager::OnCreate() {
    AdsManager* live = Instance.Get();
    // The first manager stays in Instance, and OnStart compares against it to keep the second one
    // from starting a network.
    if (live && live != this) {
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    Instance = this;
    GetWorld().KeepAcrossLoads(GetGameObject());
}

void AdsManager::OnStart() {
    if (Instance.Get() != this) return;  // a second manager on its way out
    StartRoutine(InitializeSdk());
}

lantern::Routine AdsManager::InitializeSdk() {
    co_await lantern::NextFrame();
    const AdsSettings* config = settings.get();
    if (!config) {
        lantern::Log::Error("[AdsManager.InitializeSdk] '{0}' has no ads settings; ads stay off",
                            GetGameObject().Name());
        co_return;
    }
    // An empty text means the settings passed; anything else is logged and ends the routine before
    // a network is chosen.
    if (const std::string problems = config->Problems(); !problems.empty()) {
        lantern::Log::Error("[AdsManager.InitializeSdk] {0} ({1}); ads stay off", problems,
                            config->AssetPath());
        co_return;
    }
    // The loaders and ready tests use these copies, so they must be filled before the network is
    // started and its handlers ask for ads.
    interstitialAdUnitId = config->interstitialAdUnitId;
    rewardedAdUnitId = config->rewardedAdUnitId;

    // The first enabled network on this object; the house network serving the fallback panels
    // when there is none.
    for (const auto& component : GetGameObject().Components()) {
        if (!component->IsEnabled()) continue;
        // The cast yields null for components that are not networks, so with several networks on
        // the object the component order decides.
        if (auto* sdk = dynamic_cast<IAdsSdk*>(component.get())) {
            m_sdk = sdk;
            // Both members are set together: Sdk() returns m_sdk only while this reference is
            // alive, so setting m_sdk alone would leave ads off.
            m_sdkComponent = component.get();
            break;
        }
    }
    if (!m_sdk) {
        auto* house = GetGameObject().AddComponent<HouseAdsNetwork>();
        // The panels are handed over before InitializeSdk below, so the network has them when it
        // starts.
        house->interstitialPanels = adsCustomUnits;
        m_sdk = house;
        m_sdkComponent = house;
    }

    lantern::Ref<AdsManager> self(this);
    // Added before InitializeSdk is called, because a network that reports back during that call
    // would otherwise go unheard.
    m_sdk->sdkInitialized.Add([self](const SdkConfiguration& configuration) {
        if (AdsManager* manager = self.Get()) manager->OnSdkInitialized(configuration);
    });
    m_sdk->SetSdkKey(config->sdkKey);
    m_sdk->InitializeSdk();
}

namespace {

// Subscribes a manager's handler weakly: the network may outlive the manager's component.
template <typename... Args>
void Subscribe(lantern::Event<Args...>& event, lantern::Ref<AdsManager> self,
               void (AdsManager::*handler)(Args...)) {
    // Args is deduced from the event and the handler alike, so a handler whose parameters differ
    // from the event's does not compile. Reference parameters such as const AdInfo& are passed on
    // without a copy.
    event.Add([self, handler](Args... args) {
        if (AdsManager* manager = self.Get()) (manager->*handler)(args...);
    });
}

}  // namespace

// Meant to run once per network: another run would add each handler a second time, and one failed
// load would then count as two.
void AdsManager::OnSdkInitialized(const SdkConfiguration&) {
    IAdsSdk* sdk = Sdk();
    if (!sdk) return;
    const lantern::Ref<AdsManager> self(this);
    AdUnitEvents& inter = sdk->interstitial;
    Subscribe(inter.loaded, self, &AdsManager::OnInterstitialLoaded);
    Subscribe(inter.loadFailed, self, &AdsManager::OnInterstitialLoadFailed);
    Subscribe(inter.displayed, self, &AdsManager::OnInterstitialDisplayed);
    Subscribe(inter.clicked, self, &AdsManager::OnInterstitialClicked);
    Subscribe(inter.hidden, self, &AdsManager::OnInterstitialHidden);
    Subscribe(inter.displayFailed, self, &AdsManager::OnInterstitialDisplayFailed);
    AdUnitEvents& reward = sdk->rewarded;
    Subscribe(reward.loaded, self, &AdsManager::OnRewardedLoaded);
    Subscribe(reward.loadFailed, self, &AdsManager::OnRewardedLoadFailed);
    Subscribe(reward.displayed, self, &AdsManager::OnRewardedDisplayed);
    Subscribe(reward.clicked, self, &AdsManager::OnRewardedClicked);
    Subscribe(reward.revenuePaid, self, &AdsManager::OnRewardedRevenuePaid);
    Subscribe(reward.hidden, self, &AdsManager::OnRewardedHidden);
    Subscribe(reward.displayFailed, self, &AdsManager::OnRewardedDisplayFailed);
    Subscribe(reward.rewardReceived, self, &AdsManager::OnRewardReceived);
    // Comes after the subscriptions so that the outcome of this load reaches the handlers. No
    // interstitial is requested here; that waits for PreLoadInterstitial.
    LoadRewardedAd();
}

// ---- loading ----

void AdsManager::PreLoadInterstitial() { LoadInterstitial(); }

void AdsManager::LoadInterstitial() {
    // Without a network the request is dropped silently, which also lets a delayed retry run
    // harmlessly after the network is gone.
    if (IAdsSdk* sdk = Sdk()) sdk->LoadInterstitial(interstitialAdUnitId);
}

void AdsManager::LoadRewardedAd() {
    if (IAdsSdk* sdk = Sdk()) sdk->LoadRewardedAd(rewardedAdUnitId);
}

float AdsManager::RetryDelay(int attempt) {
    // Attempts 1, 2 and 3 give 2, 4 and 8 seconds; from attempt 6 on the delay stays at 64.
    return static_cast<float>(std::pow(2.0, static_cast<double>(std::min(6, attempt))));
}

void AdsManager::OnInterstitialLoaded(const std::string&, const AdInfo&) {
    // Only consecutive failures count, so the next failure after a load starts again at 2 seconds.
    interstitialRetryAttempt = 0;
}

void AdsManager::OnInterstitialLoadFailed(const std::string&, const AdErrorInfo&) {
    // Counted before the delay is computed: the first failure is attempt 1 and waits 2 seconds,
    // not 1.
    ++interstitialRetryAttempt;
    Invoke("LoadInterstitial", RetryDelay(interstitialRetryAttempt));
}

void AdsManager::OnInterstitialDisplayed(const std::string&, const AdInfo&) {}

void AdsManager::OnInterstitialClicked(const std::string&, const AdInfo&) {}

// The next interstitial loads only when asked for (PreLoadInterstitial).
void AdsManager::OnInterstitialHidden(const std::string&, const AdInfo&) {}

void AdsManager::OnInterstitialDisplayFailed(const std::string&, const AdErrorInfo&,
                                             const AdInfo&) {
    // Reloads at once and leaves the retry count alone; if this load fails too,
    // OnInterstitialLoadFailed brings in the delay.
    LoadInterstitial();
}

void AdsManager::OnRewardedLoaded(const std::string&, const AdInfo&) { rewardedRetryAttempt = 0; }

void AdsManager::OnRewardedLoadFailed(const std::string&, const AdErrorInfo&) {
    ++rewardedRetryAttempt;
    Invoke("LoadRewardedAd", RetryDelay(rewardedRetryAttempt));
}

void AdsManager::OnRewardedDisplayed(const std::string&, const AdInfo&) {}

void AdsManager::OnRewardedClicked(const std::string&, const AdInfo&) {}

void AdsManager::OnRewardedRevenuePaid(const std::string&, const AdInfo&) {}

// Unlike interstitials, a rewarded ad is replaced as soon as it closes, so that one is ready for
// the next request.
void AdsManager::OnRewardedHidden(const std::string&, const AdInfo&) { LoadRewardedAd(); }

void AdsManager::OnRewardedDisplayFailed(const std::string&, const AdErrorInfo&, const AdInfo&) {
    LoadRewardedAd();
}

void AdsManager::OnRewardReceived(const std::string&, const AdReward& reward, const AdInfo&) {
    lantern::Log::Info("Rewarded user: {0} {1}", reward.amount, reward.label);
    // Calling an empty std::function throws, and a reward can arrive before any caller has left a
    // callback.
    if (onReward) {
        // A copy: the callback may ask for the next rewarded ad and replace itself.
        const std::function<void()> callback = onReward;
        callback();
    }
}

// ---- showing ----

std::int64_t AdsManager::Now() const {
    if (lantern::AppServices* services = lantern::AppServices::Of(GetWorld()))
        return services->App().LocalNowMicros();
    return lantern::Application().LocalNowMicros();
}

bool AdsManager::CanShowAd() const {
    // Converted before subtracting: with _lastAdTime at INT64_MIN the integer difference would
    // overflow. As doubles it comes to roughly 9.2e12 seconds, so the first interstitial passes
    // any ordinary interval.
    const double elapsed = (static_cast<double>(Now()) - static_cast<double>(_lastAdTime)) / 1e6;
    // A clock set back (a zone or daylight-saving change) would otherwise hold every
    // interstitial back for as long as it jumped.
    if (elapsed < 0) return true;
    // The limit itself counts as passed: with an interval of 60, 59.9 seconds is too early and 60
    // is enough.
    return elapsed >= static_cast<double>(interstitialInterval);
}

bool AdsManager::AdPanelShowing() const {
    // Active and enabled ones only: those showing now, in the scenes and among kept objects.
    return !GetWorld().FindObjectsOfType<AdsCustomUnit>().empty() ||
           !GetWorld().FindObjectsOfType<HouseRewardedPanel>().empty();
}

void AdsManager::ShowInterstitial() {
    // The interval is tested first, and both refusals return before _lastAdTime is written, so
    // asking too early does not push the next showing back.
    if (!CanShowAd()) {
        lantern::Log::Info(
            "[AdsManager.ShowInterstitial] Within {0} s of the last one; nothing shown",
            interstitialInterval);
        return;
    }
    // A panel on screen holds the time scale play needs back; a second one would lose it.
    if (AdPanelShowing()) {
        lantern::Log::Info("[AdsManager.ShowInterstitial] An ad panel is showing; nothing shown");
        return;
    }
    IAdsSdk* sdk = Sdk();
    if (sdk && sdk->IsInterstitialReady(interstitialAdUnitId)) {
        lantern::Log::Info("[AdsManager.ShowInterstitial] Showing an interstitial");
        sdk->ShowInterstitial(interstitialAdUnitId, {}, {});
    } else {
        ShowCustomUnit();
    }
    // The interval runs from this call, not from the moment the ad closes: shown at second 100
    // with an interval of 60, the next may come at 160.
    _lastAdTime = Now();
}

void AdsManager::ShowCustomUnit() {
    // A panel starts its ad from OnEnable, so the pick has to be inactive before it is activated;
    // clearing them all also leaves at most one of the list showing.
    for (const auto& panel : adsCustomUnits) {
        if (panel) panel->GetGameObject().SetActive(false);
    }
    if (adsCustomUnits.empty()) {
        lantern::Log::Error("[AdsManager.ShowCustomUnit] '{0}' has no cross-promotion panels",
                            GetGameObject().Name());
        return;
    }
    // The result indexes the list directly, which relies on Range leaving out its upper bound:
    // three panels give 0, 1 or 2.
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(adsCustomUnits.size()));
    AdsCustomUnit* pick = adsCustomUnits[static_cast<std::size_t>(index)].Get();
    // An unset or destroyed entry can be drawn; no other is tried and this call shows no panel.
    if (!pick) return;
    lantern::Log::Info("[AdsManager.ShowCustomUnit] No interstitial ready; showing '{0}'",
                       pick->GetGameObject().Name());
    // Activation is what pauses the game, through the panel's OnEnable.
    pick->GetGameObject().SetActive(true);
}

bool AdsManager::IsRewardedReady() const {
    IAdsSdk* sdk = Sdk();
    return sdk && sdk->IsRewardedAdReady(rewardedAdUnitId);
}

void AdsManager::ShowRewarded(std::function<void()> callback) {
    // Stored before the ad is shown, so a reward reported during the show call already finds this
    // callback.
    onReward = std::move(callback);
    if (IsRewardedReady()) {
        // Sdk() needs no null test here, since IsRewardedReady is true only with a network
        // present.
        Sdk()->ShowRewardedAd(rewardedAdUnitId, {}, {});
    } else {
        // No load is started here; the next ad comes from the load already under way, its retries
        // or the reload after a showing.
        lantern::Log::Info("Rewarded ad not ready");
    }
}
