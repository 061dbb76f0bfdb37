/*
 * Plays an ad network whose results follow lists of outcomes, so that failures and retries can be
 * reproduced. Calls put their delayed reports in a queue through After, and OnUpdate runs those
 * that are due; refused shows and the displayed notification are raised inside the call. Both ad
 * kinds share Load and Show, with their own counters and ready id in a Kind entry, while m_showing
 * is common to both and allows one ad on screen at a time. Loads asked before initialisation has
 * finished fail.
 */
#include "game/ads/scripted_ads_network.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

constexpr const char* kNetworkName = "Scripted";

/// The entry for the `index`-th call (from 1) of a list; past its end, a success.
bool Outcome(const std::vector<int>& list, int index) {
    // With the list {0, 1} call 1 fails, call 2 succeeds and call 3 succeeds for being past the
    // end. The size test comes first and keeps the index within the list.
    return index > static_cast<int>(list.size()) || list[static_cast<std::size_t>(index - 1)] != 0;
}

}  // namespace

void ScriptedAdsNetwork::Bind(lantern::TypeBuilder<ScriptedAdsNetwork>& type) {
    type.Name("ScriptedAdsNetwork");
    type.Implements<IAdsSdk>();
    type.Field("initializeDelay", &ScriptedAdsNetwork::initializeDelay);
    type.Field("loadDelay", &ScriptedAdsNetwork::loadDelay);
    type.Field("showSeconds", &ScriptedAdsNetwork::showSeconds);
    type.Field("interstitialLoads", &ScriptedAdsNetwork::interstitialLoads);
    type.Field("rewardedLoads", &ScriptedAdsNetwork::rewardedLoads);
    type.Field("interstitialShows", &ScriptedAdsNetwork::interstitialShows);
    type.Field("rewardedShows", &ScriptedAdsNetwork::rewardedShows);
    type.Field("rewards", &ScriptedAdsNetwork::rewards);
    type.Field("rewardLabel", &ScriptedAdsNetwork::rewardLabel);
    type.Field("rewardAmount", &ScriptedAdsNetwork::rewardAmount);
}

// Delays run on real time, so reports still arrive while the game has set its time scale to 0.
double ScriptedAdsNetwork::Now() const { return GetWorld().GetTime().RealTime(); }

void ScriptedAdsNetwork::After(float seconds, std::function<void()> action) {
    // A negative delay counts as 0. Even then the action waits for an OnUpdate and does not run
    // inside the call. The running number settles the order of reports due at the same moment.
    m_pending.push_back({Now() + std::max(0.0f, seconds), m_order++, std::move(action)});
}

void ScriptedAdsNetwork::OnUpdate() {
    // Due reports in the order they were made; reports made meanwhile wait for the next frame.
    std::vector<Pending> due;
    // The small margin lets a report whose time differs from the clock by a rounding error count
    // as due.
    const double now = Now() + 1e-9;
    // Moves the reports that must still wait to the front and the due ones to the back, where they
    // can be cut off in one piece.
    auto split = std::stable_partition(m_pending.begin(), m_pending.end(),
                                       [now](const Pending& p) { return p.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(m_pending.end()));
    // The due reports leave the queue before they run, because an action may call After and so add
    // to m_pending during the loop.
    m_pending.erase(split, m_pending.end());
    // A report made later can be due earlier: one made first for 2.0 s runs after one made second
    // for 1.5 s.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) p.action();
}

void ScriptedAdsNetwork::SetSdkKey(const std::string& sdkKey) {
    // Logs the length and not the key itself.
    lantern::Log::Info("[ScriptedAdsNetwork] SDK key set ({0} characters)", sdkKey.size());
}

void ScriptedAdsNetwork::InitializeSdk() {
    lantern::Log::Info("[ScriptedAdsNetwork] Initialising at {0:.2f} s", Now());
    After(initializeDelay, [this] {
        m_initialized = true;
        lantern::Log::Info("[ScriptedAdsNetwork] Initialised at {0:.2f} s", Now());
        sdkInitialized.Raise(SdkConfiguration{kNetworkName});
    });
}

void ScriptedAdsNetwork::Load(Kind& kind, const std::string& adUnitId) {
    // Counted when asked, so a load made before initialisation uses up an entry of the list too.
    // The number is copied into the report, which keeps overlapping loads apart in the log.
    const int index = ++kind.loadsAsked;
    // The manager's retries are delayed calls, on game time: so is the gap logged.
    if (kind.lastFailure >= 0) {
        lantern::Log::Info(
            "[ScriptedAdsNetwork] {0} load {1} asked at {2:.2f} s, {3:.2f} s of game time after "
            "the last failure",
            kind.name, index, Now(), GetWorld().GetTime().GameTime() - kind.lastFailure);
    } else {
        lantern::Log::Info("[ScriptedAdsNetwork] {0} load {1} asked at {2:.2f} s", kind.name, index,
                           Now());
    }
    // Decided now and not when the report is due: a load asked too early fails even if
    // initialisation finishes during the delay.
    const bool succeeds = m_initialized && Outcome(*kind.loads, index);
    // The action holds the kind by reference, so the entry must stay in place until the report has
    // run; the unit id is copied because the caller's string may be gone by then.
    After(loadDelay, [this, &kind, adUnitId, index, succeeds] {
        if (succeeds) {
            // Set before loaded is raised, so that a handler can show the ad at once.
            kind.ready = adUnitId;
            kind.lastFailure = -1;  // the next load is no retry
            lantern::Log::Info("[ScriptedAdsNetwork] {0} load {1} loaded", kind.name, index);
            kind.events->loaded.Raise(adUnitId, AdInfo{adUnitId, kNetworkName, 0.01});
        } else {
            // Kept in game time to match the gap that Load logs; a negative value means that there
            // is no failure to measure from.
            kind.lastFailure = GetWorld().GetTime().GameTime();
            lantern::Log::Info("[ScriptedAdsNetwork] {0} load {1} failed", kind.name, index);
            kind.events->loadFailed.Raise(
                adUnitId, AdErrorInfo{m_initialized ? 204 : -1,
                                      m_initialized ? "No fill" : "Not initialised"});
        }
    });
}

void ScriptedAdsNetwork::Show(Kind& kind, const std::string& adUnitId, bool rewardedAd) {
    const AdInfo info{adUnitId, kNetworkName, 0.01};
    // A show refused here takes no entry from the list and leaves a loaded ad ready. With shows
    // {0}, the first accepted show fails to display and the next one succeeds, however many were
    // refused in between.
    if (kind.ready.empty() || kind.ready != adUnitId || m_showing) {
        lantern::Log::Info("[ScriptedAdsNetwork] {0} display failed: {1}", kind.name,
                           m_showing ? "another ad is showing" : "not loaded");
        kind.events->displayFailed.Raise(adUnitId, AdErrorInfo{-24, "Not ready"}, info);
        return;
    }
    const int index = ++kind.showsAsked;
    kind.ready.clear();  // a show uses the ad up, whether it displays or not
    if (!Outcome(*kind.shows, index)) {
        lantern::Log::Info("[ScriptedAdsNetwork] {0} show {1} display failed", kind.name, index);
        kind.events->displayFailed.Raise(adUnitId, AdErrorInfo{-5001, "Display failed"}, info);
        return;
    }
    // Set before the notification, so that a show started by a handler of displayed is refused.
    m_showing = true;
    lantern::Log::Info("[ScriptedAdsNetwork] {0} show {1} displayed", kind.name, index);
    kind.events->displayed.Raise(adUnitId, info);
    if (rewardedAd) kind.events->revenuePaid.Raise(adUnitId, info);
    After(showSeconds, [this, &kind, adUnitId, info, rewardedAd] {
        if (rewardedAd) {
            // Counts rewarded ads that reached their end, so the rewards list is matched to
            // completed showings and not to requests.
            const int reward = ++m_rewardsAsked;
            if (Outcome(rewards, reward)) {
                lantern::Log::Info("[ScriptedAdsNetwork] Reward {0} granted", reward);
                kind.events->rewardReceived.Raise(adUnitId, AdReward{rewardLabel, rewardAmount},
                                                  info);
            } else {
                lantern::Log::Info("[ScriptedAdsNetwork] Reward {0} withheld", reward);
            }
        }
        // Cleared before hidden is raised, so that a handler can show another loaded ad directly.
        m_showing = false;
        lantern::Log::Info("[ScriptedAdsNetwork] {0} hidden", kind.name);
        kind.events->hidden.Raise(adUnitId, info);
    });
}

void ScriptedAdsNetwork::LoadInterstitial(const std::string& adUnitId) {
    // Entry 0 holds the interstitials and entry 1 the rewarded ads; the load, ready and show calls
    // of a kind must use the same one.
    Load(m_kinds[0], adUnitId);
}

bool ScriptedAdsNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    // No test for initialisation is needed, as the ready id is set by a successful load, which
    // requires it. The empty test keeps "" from matching the state with nothing loaded.
    return !adUnitId.empty() && m_kinds[0].ready == adUnitId;
}

void ScriptedAdsNetwork::ShowInterstitial(const std::string& adUnitId, const std::string&,
                                          const std::string&) {
    Show(m_kinds[0], adUnitId, false);
}

void ScriptedAdsNetwork::LoadRewardedAd(const std::string& adUnitId) { Load(m_kinds[1], adUnitId); }

bool ScriptedAdsNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return !adUnitId.empty() && m_kinds[1].ready == adUnitId;
}

void ScriptedAdsNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string&,
                                        const std::string&) {
    // The last argument adds what belongs to rewarded ads: the revenue notification and, at the
    // end, the reward.
    Show(m_kinds[1], adUnitId, true);
}
