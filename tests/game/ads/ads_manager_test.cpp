// The ad manager over the scripted network: initialisation, the retry back-off, the interval
// between interstitials on the wall clock, the fallback panels and rewarded callbacks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <set>

#include "ads_fixture.h"
#include "game/ads/ads_settings.h"
#include "game/ads/scripted_ads_network.h"

namespace stillhouse::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Drives the ad manager through small scenes whose scripted network is told, load by load and show
// by show, what fails, then reads the outcome from the log, the network's request counts and the
// panels showing. The manager takes its network on the second frame, so tests step a few frames
// before they ask it for ads. Two clocks matter: retries run on game time, which stepping frames
// moves, while the gap between interstitials runs on clockMicros, which a test can also move by
// itself. A separate table checks the form of the settings without a world.
class AdsManagerTest : public AdsFixture {
protected:
    /// The gaps ("N.NN s of game time after the last failure") of the kind's logged loads.
    static std::vector<double> RetryGaps(const lantern::test::LogCapture& log,
                                         const std::string& kind) {
        std::vector<double> gaps;
        // The pattern has to match the whole line, so a load logged without a gap, such as the
        // first one or the first after a success, adds nothing to the list. The group in brackets
        // captures the seconds.
        const std::regex line(
            "\\[ScriptedAdsNetwork\\] " + kind +
            " load \\d+ asked at [0-9.]+ s, ([0-9.]+) s of game time after the last failure");
        for (const std::string& text : log.Infos()) {
            std::smatch m;
            if (std::regex_match(text, m, line)) gaps.push_back(std::stod(m[1]));
        }
        return gaps;
    }

    int Count(const lantern::test::LogCapture& log, const std::string& text) {
        // Kept in a local so that begin and end belong to the same container. Lines are compared
        // whole, so a text that is only part of a longer line is not counted.
        const auto infos = log.Infos();
        return static_cast<int>(std::count(infos.begin(), infos.end(), text));
    }
};

// The capture is made before the scene loads so that it holds the startup lines too. Sdk stays
// null through the first frame and is set on the second; the six frames after that are enough for
// the rewarded load, as its delay is 0. Interstitials are not loaded until something asks for one.
TEST_F(AdsManagerTest, StartsTheNetworkOneFrameAfterItsFirstAndLoadsOnlyARewardedAd) {
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 0})"));
    EXPECT_EQ(AdsManager::Instance.Get(), &Manager());
    world->Step(kDt);  // first frame: the start step waits
    EXPECT_EQ(Manager().Sdk(), nullptr);
    world->Step(kDt);
    ASSERT_NE(Manager().Sdk(), nullptr);
    Advance(0.1);
    auto& network = Get<ScriptedAdsNetwork>("Ads");
    EXPECT_EQ(network.RewardedLoadsAsked(), 1);
    EXPECT_EQ(network.InterstitialLoadsAsked(), 0);
    EXPECT_TRUE(network.IsRewardedAdReady(kRewardedUnit));
    EXPECT_THAT(log.Infos(),
                ::testing::Contains("[ScriptedAdsNetwork] SDK key set (86 characters)"));
}

TEST_F(AdsManagerTest, FailedLoadsRetryAfterDoublingDelaysCappedAtSixtyFourAndASuccessStartsOver) {
    lantern::test::LogCapture log;
    // In the scripts 0 is a failed load and 1 a successful one. The rewarded script needs no call
    // from the test, since the manager asks for that ad by itself.
    ASSERT_TRUE(LoadAds(
        R"({"type": "ScriptedAdsNetwork", "loadDelay": 0, "interstitialLoads": [0, 0, 0, 0, 0, 0, 0, 1, 0],
            "rewardedLoads": [0, 0, 1]})"));
    Advance(0.1);
    Manager().PreLoadInterstitial();
    // Seven failures are followed by waits of 2, 4, 8, 16, 32, 64 and 64 s, 190 s in all, and the
    // extra second leaves room for the eighth load to succeed.
    Advance(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    EXPECT_THAT(RetryGaps(log, "Interstitial"), ElementsAre(2, 4, 8, 16, 32, 64, 64));
    EXPECT_EQ(Manager().InterstitialRetryAttempt(), 0);  // the eighth load succeeded
    EXPECT_TRUE(Manager().Sdk()->IsInterstitialReady(kInterstitialUnit));
    Manager().PreLoadInterstitial();  // the ninth fails: back to 2 s
    // Three seconds fit just one retry: it comes after 2 s, and a further one would be due no
    // sooner than 4 s after that. The ninth load itself adds no gap, because it follows a success.
    Advance(3);
    EXPECT_THAT(RetryGaps(log, "Interstitial"), ElementsAre(2, 4, 8, 16, 32, 64, 64, 2));
    EXPECT_THAT(RetryGaps(log, "Rewarded"), ElementsAre(2, 4));
    EXPECT_EQ(Manager().RewardedRetryAttempt(), 0);
}

// Attempt 0 gives 1 s, yet the first retry in the log comes after 2 s, which is the delay for
// attempt 1. From attempt 6 on the result stays at 64; attempt 1000 checks that the cap holds
// where 2 to that power no longer fits a float.
TEST_F(AdsManagerTest, RetryDelaysFollowPowersOfTwo) {
    const std::vector<float> expected{1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 0; attempt < static_cast<int>(expected.size()); ++attempt)
        EXPECT_EQ(AdsManager::RetryDelay(attempt), expected[static_cast<std::size_t>(attempt)])
            << attempt;
    EXPECT_EQ(AdsManager::RetryDelay(1000), 64);
}

// The load fails early in the first half second, so its 2 s wait is under way when the time scale
// goes to 0. Ten real seconds then add no game time and no retry. With the scale back at 1, 2 s
// more than cover the rest of the wait.
TEST_F(AdsManagerTest, RetriesWaitWhileTheGameIsPaused) {
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 0, "rewardedLoads": [0]})"));
    Advance(0.5);
    ASSERT_EQ(Get<ScriptedAdsNetwork>("Ads").RewardedLoadsAsked(), 1);
    world->GetTime().SetTimeScale(0);
    Advance(10);
    EXPECT_EQ(Get<ScriptedAdsNetwork>("Ads").RewardedLoadsAsked(), 1);
    world->GetTime().SetTimeScale(1);
    Advance(2);
    EXPECT_EQ(Get<ScriptedAdsNetwork>("Ads").RewardedLoadsAsked(), 2);
}

// Each row: seconds on the wall clock after the first showing, whether the second is allowed.
struct IntervalCase {
    double after;
    bool allowed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IntervalCase; without it a failing case would be printed as raw bytes.
void PrintTo(const IntervalCase& c, std::ostream* out) { *out << c.after << " s later"; }

class AdsManagerInterval : public AdsManagerTest,
                           public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(AdsManagerInterval, SecondInterstitialNeedsTheIntervalOnTheWallClock) {
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 0})"));
    Advance(0.1);
    Manager().ShowInterstitial();  // the first is always allowed: a panel, as none has loaded
    ASSERT_THAT(Showing(), ElementsAre("p1"));
    // Only takes the panel off the screen, because a panel still showing would refuse the second
    // call whatever the clock says.
    Get<AdsCustomUnit>("p1").GetGameObject().SetActive(false);
    // Moves the wall clock without stepping a frame, so no game time passes and the clock alone
    // decides. A row of 60 adds 60,000,000 microseconds.
    clockMicros += static_cast<std::int64_t>(GetParam().after * 1e6);
    Manager().ShowInterstitial();
    EXPECT_EQ(Showing().size(), GetParam().allowed ? 1u : 0u);
}

// The rows 59.999 and 60 fix the upper edge: exactly 60 s is enough. Negative rows must be
// allowed, since otherwise a clock set back an hour would block interstitials for that hour and
// the interval on top.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsManagerInterval,
    ::testing::Values(IntervalCase{30, false}, IntervalCase{59.999, false}, IntervalCase{60, true},
                      IntervalCase{3600, true},
                      // the clock set back an hour (zone or daylight-saving change)
                      IntervalCase{-3600, true}, IntervalCase{-0.001, true}));

// If the refused call at 30 s stored its own time, the third call would see only 30 s gone and be
// refused as well. It is allowed because it measures 60 s from the first showing.
TEST_F(AdsManagerTest, ARefusedInterstitialLeavesTheLastShowingTime) {
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 0})"));
    Advance(0.1);
    Manager().ShowInterstitial();
    Get<AdsCustomUnit>("p1").GetGameObject().SetActive(false);
    clockMicros += 30'000'000;
    Manager().ShowInterstitial();  // refused: must not restart the interval
    EXPECT_THAT(Showing(), IsEmpty());
    EXPECT_THAT(log.Infos(),
                ::testing::Contains(
                    "[AdsManager.ShowInterstitial] Within 60 s of the last one; nothing shown"));
    clockMicros += 30'000'000;  // 60 s after the first
    Manager().ShowInterstitial();
    EXPECT_THAT(Showing(), SizeIs(1));
}

TEST_F(AdsManagerTest, WithoutAReadyInterstitialOneOfThePanelsShowsAndTheOthersAreOff) {
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 0})", 3));
    Advance(0.1);
    std::set<std::string> picks;
    // Each round moves the clock 61 s, past the interval, and closes its panel, so neither rule
    // can refuse the next call. Twelve uniform picks among three panels would miss one in roughly
    // 2 of 100 runs, so the test leans on the seed for a repeatable result. The set sorts the
    // names, which makes the order of the picks irrelevant.
    for (int i = 0; i < 12; ++i) {
        clockMicros += 61'000'000;
        Manager().ShowInterstitial();
        const auto showing = Showing();
        ASSERT_THAT(showing, SizeIs(1));
        picks.insert(showing[0]);
        EXPECT_EQ(TimeScale(), 0);
        Get<AdsCustomUnit>(showing[0]).CloseAd();
        EXPECT_EQ(TimeScale(), 1);
    }
    EXPECT_THAT(picks, ElementsAre("p1", "p2", "p3"));  // uniform pick over the list (seeded)
}

// The ad stops being ready as soon as it is shown, before another frame runs. Two seconds outlast
// the one-second show, and the count of 1 proves that hiding an interstitial asks for no new one,
// unlike a rewarded ad.
TEST_F(AdsManagerTest, AReadyInterstitialIsShownByTheNetworkAndUsedUp) {
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 0, "showSeconds": 1})"));
    Advance(0.1);
    Manager().PreLoadInterstitial();
    Advance(0.1);
    ASSERT_TRUE(Manager().Sdk()->IsInterstitialReady(kInterstitialUnit));
    Manager().ShowInterstitial();
    EXPECT_THAT(Showing(), IsEmpty());
    EXPECT_FALSE(Manager().Sdk()->IsInterstitialReady(kInterstitialUnit));
    Advance(2);  // hidden: interstitials wait for the next preload
    EXPECT_EQ(Get<ScriptedAdsNetwork>("Ads").InterstitialLoadsAsked(), 1);
}

// Both counts are read straight after the show call with no frame in between, so the reload is
// asked for within the call and does not go through the back-off delay. Load 1 of the rewarded ad
// is the one the manager asks for at startup.
TEST_F(AdsManagerTest, ADisplayFailureReloadsAtOnce) {
    ASSERT_TRUE(LoadAds(
        R"({"type": "ScriptedAdsNetwork", "loadDelay": 0, "interstitialShows": [0], "rewardedShows": [0]})"));
    Advance(0.1);
    Manager().PreLoadInterstitial();
    Advance(0.1);
    auto& network = Get<ScriptedAdsNetwork>("Ads");
    Manager().ShowInterstitial();
    EXPECT_EQ(network.InterstitialLoadsAsked(), 2);
    Manager().ShowRewarded([] {});
    EXPECT_EQ(network.RewardedLoadsAsked(), 2);
}

// The manager keeps one callback, set by each ShowRewarded call and not tied to the show that was
// on screen at the time. The first ad's reward therefore runs b and not a. In the second show b
// would reach 2 if a withheld reward still ran the callback.
TEST_F(AdsManagerTest, OnlyTheLatestRewardCallbackRunsAndAWithheldRewardRunsNone) {
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadAds(
        R"({"type": "ScriptedAdsNetwork", "loadDelay": 0.5, "showSeconds": 1, "rewards": [1, 0],
                           "rewardLabel": "coins", "rewardAmount": 1})"));
    Advance(1);
    int a = 0, b = 0;
    Manager().ShowRewarded([&] { ++a; });
    Manager().ShowRewarded(
        [&] { ++b; });  // replaces a before the reward comes (the ad is on screen)
    Advance(1.1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Count(log, "Rewarded user: 1 coins"), 1);
    // Hidden: the next rewarded ad loads; its reward is withheld.
    Advance(0.6);
    ASSERT_TRUE(Manager().Sdk()->IsRewardedAdReady(kRewardedUnit));
    Manager().ShowRewarded([&] { ++b; });
    Advance(1.1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Count(log, "[ScriptedAdsNetwork] Reward 2 withheld"), 1);
    EXPECT_EQ(Count(log, "Rewarded user: 1 coins"), 1);
}

// The callback is stored even when no ad is ready. After 5 s more the load is done, and showing
// the ad directly through Sdk, without a new callback, runs the stored one once.
TEST_F(AdsManagerTest, ARewardedAdNotReadyOnlyLogsAndKeepsTheCallback) {
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 5, "showSeconds": 1})"));
    Advance(0.1);
    int runs = 0;
    Manager().ShowRewarded([&] { ++runs; });
    EXPECT_EQ(Count(log, "Rewarded ad not ready"), 1);
    Advance(5);
    Manager().Sdk()->ShowRewardedAd(kRewardedUnit);  // shown by other means: the kept callback runs
    Advance(1.1);
    EXPECT_EQ(runs, 1);
}

struct SettingsCase {
    const char* key;
    const char* interstitial;
    const char* rewarded;
    const char* problem;  // "" when well formed
};

// Tests the first character, so the empty string that marks a correct row prints as "well formed".
void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << (*c.problem ? c.problem : "well formed");
}

// Needs no scene or world: the settings object is filled in by hand and asked for its problems.
class AdsSettingsForms : public ::testing::TestWithParam<SettingsCase> {};

// The whole text is compared, so a message that also quoted the faulty value would fail here. No
// problems give an empty string.
TEST_P(AdsSettingsForms, ReportsEachMalformedSettingWithoutItsValue) {
    AdsSettings settings;
    settings.sdkKey = GetParam().key;
    settings.interstitialAdUnitId = GetParam().interstitial;
    settings.rewardedAdUnitId = GetParam().rewarded;
    EXPECT_EQ(settings.Problems(), GetParam().problem);
}

// The table rows hold bare pointers from c_str(), so these strings must live at namespace scope;
// temporaries would leave the pointers dangling. k86Dash has the right length and fails only for
// its dash.
const std::string k85(85, 'a'), k87(87, 'a'), k86Dash = std::string(85, 'a') + "-";

// Lengths 85 and 87 sit on either side of the required 86. The unit ids fail once for capitals and
// once for a "g", both with the right 16 characters. The last row breaks all three settings, which
// fixes the order of the messages and the "; " between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsSettingsForms,
    ::testing::Values(
        SettingsCase{kSdkKey, kInterstitialUnit, kRewardedUnit, ""},
        SettingsCase{k85.c_str(), kInterstitialUnit, kRewardedUnit,
                     "sdkKey is not 86 letters, digits or underscores"},
        SettingsCase{k87.c_str(), kInterstitialUnit, kRewardedUnit,
                     "sdkKey is not 86 letters, digits or underscores"},
        SettingsCase{k86Dash.c_str(), kInterstitialUnit, kRewardedUnit,
                     "sdkKey is not 86 letters, digits or underscores"},
        SettingsCase{kSdkKey, "0123456789ABCDEF", kRewardedUnit,
                     "interstitialAdUnitId is not 16 lowercase hexadecimal digits"},
        SettingsCase{kSdkKey, kInterstitialUnit, "0123456789abcdeg",
                     "rewardedAdUnitId is not 16 lowercase hexadecimal digits"},
        SettingsCase{"", "", "0123456789abcde",
                     "sdkKey is not 86 letters, digits or underscores; interstitialAdUnitId is not "
                     "16 lowercase hexadecimal digits; rewardedAdUnitId is not 16 lowercase "
                     "hexadecimal digits"}));

TEST_F(AdsManagerTest, MalformedSettingsGiveOneErrorAndNoNetworkButThePanelsStillShow) {
    // Replaces the well-formed file that the fixture's constructor wrote, so it has to come before
    // the scene is loaded.
    WriteSettings(kSdkKey, "not-a-unit-id", kRewardedUnit);
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 0})"));
    Advance(1);
    EXPECT_THAT(log.Errors(),
                ElementsAre("[AdsManager.InitializeSdk] interstitialAdUnitId is not 16 lowercase "
                            "hexadecimal digits (data/AdsSettings); ads stay off"));
    EXPECT_EQ(Manager().Sdk(), nullptr);
    EXPECT_EQ(Get<ScriptedAdsNetwork>("Ads").RewardedLoadsAsked(), 0);
    // From here on the calls run with a null Sdk: the preload must do nothing harmful, the
    // interstitial falls back to a panel, and the rewarded request only logs.
    Manager().PreLoadInterstitial();
    Manager().ShowInterstitial();
    EXPECT_THAT(Showing(), ElementsAre("p1"));
    Manager().ShowRewarded([] {});
    EXPECT_EQ(Count(log, "Rewarded ad not ready"), 1);
}

TEST_F(AdsManagerTest, NoSettingsGiveOneError) {
    lantern::test::LogCapture log;
    // Uses Load directly, because LoadAds always gives the manager a settings entry.
    ASSERT_TRUE(Load(R"([{"name": "Ads", "components": [{"type": "AdsManager"}]}])"));
    Advance(1);
    EXPECT_THAT(log.Errors(),
                ElementsAre("[AdsManager.InitializeSdk] 'Ads' has no ads settings; ads stay off"));
}

// An empty network entry leaves the manager without a network component, yet Sdk is set. Its
// interstitial is ready right after the preload, with no frame stepped, and showing it brings up
// one of the manager's own two panels, so only the number showing is checked.
TEST_F(AdsManagerTest, WithoutANetworkTheHouseNetworkServesThePanels) {
    ASSERT_TRUE(LoadAds("", 2));
    Advance(0.1);
    ASSERT_NE(Manager().Sdk(), nullptr);
    Manager().PreLoadInterstitial();
    EXPECT_TRUE(Manager().Sdk()->IsInterstitialReady(kInterstitialUnit));
    Manager().ShowInterstitial();
    EXPECT_THAT(Showing(), SizeIs(1));
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    WriteFile("scenes/Other.json", R"({"objects": [{"name": "Second", "components": [
                                          {"type": "AdsManager", "settings": "data/AdsSettings"}]}]})");
    WriteFile("project.json",
              R"({"scenes": ["Test", "Other"], "layers": {"0": "Default", "5": "UI"},
                                  "tags": ["Untagged", "Ads", "M"]})");
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 0})"));
    Advance(0.1);
    // The address is compared after the scene change, which shows that the same manager was
    // carried over and not built anew. Its network comes along with its request count intact.
    AdsManager* first = &Manager();
    ASSERT_TRUE(world->LoadScene("Other"));
    Advance(0.5);
    EXPECT_EQ(AdsManager::Instance.Get(), first);
    EXPECT_NE(Object("Ads"), nullptr);
    EXPECT_EQ(Object("Second"), nullptr);
    EXPECT_EQ(Get<ScriptedAdsNetwork>("Ads").RewardedLoadsAsked(), 1);  // the second never started
}

TEST_F(AdsManagerTest, NoSecondPanelWhileOneShows) {
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 0})", 2));
    Advance(0.1);
    world->GetTime().SetTimeScale(0.5f);
    Manager().ShowInterstitial();
    const auto first = Showing();
    ASSERT_THAT(first, SizeIs(1));
    // Puts the second call past the 60 s interval, so that only the panel on screen can be the
    // reason for the refusal.
    clockMicros += 61'000'000;
    Manager().ShowInterstitial();
    EXPECT_EQ(Showing(), first);
    EXPECT_THAT(
        log.Infos(),
        ::testing::Contains("[AdsManager.ShowInterstitial] An ad panel is showing; nothing shown"));
    Get<AdsCustomUnit>(first[0]).CloseAd();
    EXPECT_EQ(TimeScale(), 0.5f);  // the time scale from before the panel, not the panel's 0
}

}  // namespace
}  // namespace stillhouse::test
