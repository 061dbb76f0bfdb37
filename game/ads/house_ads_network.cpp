/*
 * Serves the game's own panels through the ad network interface, answering initialise and load
 * calls inside the call itself. Loading records the unit id as ready; showing clears that record,
 * notes the unit as the one on screen and activates a panel. From then on the panel's events drive
 * the rest: the handlers added by Listen turn them into clicked, rewardReceived and hidden for the
 * noted unit. InitializeSdk has to come first, with the panels already assigned, because it adds
 * those handlers and loads fail before it.
 */
#include "game/ads/house_ads_network.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ads/ads_custom_unit.h"
#include "game/ads/house_rewarded_panel.h"

namespace {

constexpr const char* kNetworkName = "House";

enum ErrorCode { kNotInitialized = -1, kNoFill = 204, kNotReady = -24, kAlreadyShowing = -23 };

}  // namespace

void HouseAdsNetwork::Bind(lantern::TypeBuilder<HouseAdsNetwork>& type) {
    type.Name("HouseAdsNetwork");
    type.Implements<IAdsSdk>();
    type.Field("interstitialPanels", &HouseAdsNetwork::interstitialPanels);
    type.Field("rewardedPanel", &HouseAdsNetwork::rewardedPanel);
}

AdInfo HouseAdsNetwork::Info(const std::string& adUnitId) const {
    return {adUnitId, kNetworkName, 0};
}

void HouseAdsNetwork::SetSdkKey(const std::string& sdkKey) { m_sdkKey = sdkKey; }

void HouseAdsNetwork::InitializeSdk() {
    Listen();
    // Set before the notification, so that a handler of sdkInitialized can load ads straight away.
    m_initialized = true;
    sdkInitialized.Raise(SdkConfiguration{kNetworkName});
}

// The panels tell when they go and when their install button opened a link. The handlers hold
// this network weakly: panels and network may be destroyed in either order.
void HouseAdsNetwork::Listen() {
    // A second InitializeSdk must not add the handlers again, or one closed panel would be
    // reported twice.
    if (m_listening) return;
    m_listening = true;
    lantern::Ref<HouseAdsNetwork> self(this);
    for (const auto& ref : interstitialPanels) {
        AdsCustomUnit* panel = ref.Get();
        if (!panel) continue;
        panel->hidden.Add([self](AdsCustomUnit&) {
            HouseAdsNetwork* network = self.Get();
            // A panel may also be activated by other code. With no unit noted, or with a rewarded
            // ad on screen, its going is not the end of an interstitial of this network and is not
            // reported.
            if (!network || network->m_showingUnit.empty() || network->m_showingRewarded) return;
            // The unit is taken out before the notification. A handler may start the next show,
            // which sets m_showingUnit anew; clearing it afterwards would wipe that. The local
            // copy keeps the id valid for the handlers.
            const std::string unit = std::exchange(network->m_showingUnit, {});
            network->interstitial.hidden.Raise(unit, network->Info(unit));
        });
        panel->installOpened.Add([self](AdsCustomUnit&) {
            HouseAdsNetwork* network = self.Get();
            if (!network || network->m_showingUnit.empty() || network->m_showingRewarded) return;
            network->interstitial.clicked.Raise(network->m_showingUnit,
                                                network->Info(network->m_showingUnit));
        });
    }
    if (HouseRewardedPanel* panel = rewardedPanel.Get()) {
        panel->rewardEarned.Add([self](HouseRewardedPanel& earned) {
            HouseAdsNetwork* network = self.Get();
            // The unit stays noted here, because the panel is still on screen and its hidden event
            // needs the id later.
            if (!network || !network->m_showingRewarded) return;
            network->rewarded.rewardReceived.Raise(
                network->m_showingUnit, AdReward{earned.rewardLabel, earned.rewardAmount},
                network->Info(network->m_showingUnit));
        });
        panel->hidden.Add([self](HouseRewardedPanel&) {
            HouseAdsNetwork* network = self.Get();
            if (!network || !network->m_showingRewarded) return;
            // Both fields are reset before the notification, for the same reason as with
            // interstitials: a handler may begin another show.
            network->m_showingRewarded = false;
            const std::string unit = std::exchange(network->m_showingUnit, {});
            network->rewarded.hidden.Raise(unit, network->Info(unit));
        });
    }
}

// Asks the panels themselves and not m_showingUnit, so a panel that other code activated also
// blocks a new show.
bool HouseAdsNetwork::PanelShowing() const {
    for (const auto& ref : interstitialPanels) {
        if (ref && ref->IsShowing()) return true;
    }
    return rewardedPanel && rewardedPanel->IsShowing();
}

void HouseAdsNetwork::LoadInterstitial(const std::string& adUnitId) {
    if (!m_initialized) {
        interstitial.loadFailed.Raise(
            adUnitId, AdErrorInfo{kNotInitialized, "The network is not initialised"});
        return;
    }
    bool anyPanel = false;
    // One panel that still exists is enough; empty entries in the list do no harm.
    for (const auto& ref : interstitialPanels) anyPanel = anyPanel || ref;
    if (!anyPanel) {
        // The exchange returns the old flag and sets it, so the log line comes once while
        // loadFailed is raised for every failed load.
        if (!std::exchange(m_toldNoInterstitialPanel, true))
            lantern::Log::Error(
                "[HouseAdsNetwork.LoadInterstitial] '{0}' has no interstitial panels",
                GetGameObject().Name());
        interstitial.loadFailed.Raise(adUnitId, AdErrorInfo{kNoFill, "No interstitial panel"});
        return;
    }
    // One id is kept per kind, so loading a second unit replaces the first. It is stored before
    // the notification so that a handler asking IsInterstitialReady gets true.
    m_interstitialReady = adUnitId;
    interstitial.loaded.Raise(adUnitId, Info(adUnitId));
}

bool HouseAdsNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    // The empty test matters because "" in m_interstitialReady means that nothing is loaded; an
    // empty id would otherwise match it.
    return m_initialized && !adUnitId.empty() && m_interstitialReady == adUnitId;
}

void HouseAdsNetwork::ShowInterstitial(const std::string& adUnitId, const std::string&,
                                       const std::string&) {
    if (!IsInterstitialReady(adUnitId)) {
        interstitial.displayFailed.Raise(
            adUnitId, AdErrorInfo{kNotReady, "No interstitial is loaded"}, Info(adUnitId));
        return;
    }
    // This check comes before the ready id is cleared, so a show refused because of another ad
    // leaves the loaded one available for a later try.
    if (PanelShowing()) {
        interstitial.displayFailed.Raise(
            adUnitId, AdErrorInfo{kAlreadyShowing, "Another ad is showing"}, Info(adUnitId));
        return;
    }
    m_interstitialReady.clear();
    AdsCustomUnit* panel = nullptr;
    // Looks at each list entry at most once, starting where the last show stopped, and skips
    // entries whose panel is gone. With three panels and m_nextPanel at 4, it tries entry 1, then
    // 2, then 0. An empty list does not enter the loop, so there is no division by zero.
    for (std::size_t tried = 0; !panel && tried < interstitialPanels.size(); ++tried) {
        panel = interstitialPanels[m_nextPanel % interstitialPanels.size()].Get();
        ++m_nextPanel;
    }
    if (!panel) {  // every panel was destroyed since the load
        interstitial.displayFailed.Raise(adUnitId, AdErrorInfo{kNoFill, "No interstitial panel"},
                                         Info(adUnitId));
        return;
    }
    // Noted before the panel is activated, since the panel's handlers read both fields to decide
    // which ad an event belongs to.
    m_showingUnit = adUnitId;
    m_showingRewarded = false;
    panel->GetGameObject().SetActive(true);
    interstitial.displayed.Raise(adUnitId, Info(adUnitId));
}

void HouseAdsNetwork::LoadRewardedAd(const std::string& adUnitId) {
    if (!m_initialized) {
        rewarded.loadFailed.Raise(adUnitId,
                                  AdErrorInfo{kNotInitialized, "The network is not initialised"});
        return;
    }
    if (!rewardedPanel) {
        if (!std::exchange(m_toldNoRewardedPanel, true))
            lantern::Log::Error("[HouseAdsNetwork.LoadRewardedAd] '{0}' has no rewarded panel",
                                GetGameObject().Name());
        rewarded.loadFailed.Raise(adUnitId, AdErrorInfo{kNoFill, "No rewarded panel"});
        return;
    }
    m_rewardedReady = adUnitId;
    rewarded.loaded.Raise(adUnitId, Info(adUnitId));
}

bool HouseAdsNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    // Includes the panel itself, so an ad whose panel was destroyed after loading is no longer
    // ready. ShowRewardedAd relies on this when it uses rewardedPanel without another test.
    return m_initialized && !adUnitId.empty() && m_rewardedReady == adUnitId && rewardedPanel;
}

void HouseAdsNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string&,
                                     const std::string&) {
    if (!IsRewardedAdReady(adUnitId)) {
        rewarded.displayFailed.Raise(adUnitId, AdErrorInfo{kNotReady, "No rewarded ad is loaded"},
                                     Info(adUnitId));
        return;
    }
    if (PanelShowing()) {
        rewarded.displayFailed.Raise(
            adUnitId, AdErrorInfo{kAlreadyShowing, "Another ad is showing"}, Info(adUnitId));
        return;
    }
    // Cleared after both refusals, so a refused show does not use up the loaded ad.
    m_rewardedReady.clear();
    m_showingUnit = adUnitId;
    m_showingRewarded = true;
    rewardedPanel->GetGameObject().SetActive(true);
    rewarded.displayed.Raise(adUnitId, Info(adUnitId));
}
