// The house network: the game's own panels served as interstitials and the countdown panel as
// the rewarded ad, through the manager.

#include "game/ads/house_ads_network.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/house_rewarded_panel.h"

namespace stillhouse::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A fragment rather than a whole document: the leading comma lets it be appended after another
// object in a JSON list. The panel starts inactive and counts down from 3, and its ids "seconds"
// and "rewardClose" must match the names the component refers to.
constexpr const char* kRewardPanel =
    R"(, {"id": "reward", "name": "Reward", "active": false, "components": [
      {"type": "HouseRewardedPanel", "countdown": 3, "timerText": "seconds", "buttonClose": "rewardClose",
       "rewardLabel": "gems", "rewardAmount": 5}],
    "children": [
      {"id": "seconds", "name": "Seconds", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Text"}]},
      {"id": "rewardClose", "name": "RewardClose", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Image"}, {"type": "Lantern.Button"}]}]})";

class HouseAdsNetworkTest : public AdsFixture {
protected:
    // The argument is pasted in as raw JSON, so a panel id has to bring its own quotes, as the
    // default does. The text null without quotes gives a JSON null, which is how a test asks for a
    // network without a rewarded panel.
    bool LoadHouse(const std::string& rewardedPanel = "\"reward\"") {
        return LoadAds(
            R"({"type": "HouseAdsNetwork", "interstitialPanels": ["p1", "p2"], "rewardedPanel": )" +
                rewardedPanel + "}",
            2, "", kRewardPanel);
    }

    /// Records the network's notifications as "kind event".
    void Record(IAdsSdk& sdk) {
        // The kind is captured by value because the handlers run long after this lambda has
        // returned. They also hold the fixture's pointer, so the fixture must outlive any event
        // that is raised.
        auto add = [this](AdUnitEvents& events, const std::string& kind) {
            events.loaded.Add([this, kind](const std::string&, const AdInfo&) {
                seen.push_back(kind + " loaded");
            });
            events.loadFailed.Add([this, kind](const std::string&, const AdErrorInfo&) {
                seen.push_back(kind + " load failed");
            });
            events.displayed.Add([this, kind](const std::string&, const AdInfo&) {
                seen.push_back(kind + " displayed");
            });
            events.clicked.Add([this, kind](const std::string&, const AdInfo&) {
                seen.push_back(kind + " clicked");
            });
            events.hidden.Add([this, kind](const std::string&, const AdInfo&) {
                seen.push_back(kind + " hidden");
            });
            events.displayFailed.Add(
                [this, kind](const std::string&, const AdErrorInfo&, const AdInfo&) {
                    seen.push_back(kind + " display failed");
                });
            // The amount and label go into the entry, so a reward of 5 with the label "gems" is
            // recorded as "rewarded reward 5 gems".
            events.rewardReceived.Add(
                [this, kind](const std::string&, const AdReward& reward, const AdInfo&) {
                    seen.push_back(kind + " reward " + std::to_string(reward.amount) + " " +
                                   reward.label);
                });
        };
        // Both kinds write to one list, so a test can check the order of events across
        // interstitials and rewarded ads as well as within one kind.
        add(sdk.interstitial, "interstitial");
        add(sdk.rewarded, "rewarded");
    }

    // Entries stand in the order the handlers ran. An event raised inside another event's handler
    // can therefore come before the outer one.
    std::vector<std::string> seen;
};

TEST_F(HouseAdsNetworkTest, InterstitialsAreThePanelsInTurnAndLoadOnlyWhenAskedFor) {
    // The program exits at once with success, so a link opened by the Install press below has no
    // effect on the machine.
    app.SetUrlOpener("/bin/true");
    ASSERT_TRUE(LoadHouse());
    Advance(0.1);
    IAdsSdk& sdk = *Manager().Sdk();
    Record(sdk);
    EXPECT_FALSE(sdk.IsInterstitialReady(kInterstitialUnit));
    // No time passes between the load and the show, so this works only because the house panel is
    // ready as soon as the load call returns.
    Manager().PreLoadInterstitial();
    Manager().ShowInterstitial();
    EXPECT_THAT(Showing(), ElementsAre("p1"));
    Get<lantern::Button>("Install").Press();
    Advance(5);
    Get<AdsCustomUnit>("p1").CloseAd();
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(sdk.IsInterstitialReady(kInterstitialUnit));  // used up; no reload on hidden
    // The clock is moved by hand, 61'000'000 microseconds or 61 s, without running any frames,
    // before the second interstitial is asked for.
    clockMicros += 61'000'000;
    Manager().PreLoadInterstitial();
    Manager().ShowInterstitial();
    EXPECT_THAT(Showing(), ElementsAre("p2"));
    // The second round ends at "displayed" because p2 is neither pressed nor closed. The exact
    // list also proves that no load happened between the first "hidden" and the second request.
    EXPECT_THAT(
        seen, ElementsAre("interstitial loaded", "interstitial displayed", "interstitial clicked",
                          "interstitial hidden", "interstitial loaded", "interstitial displayed"));
}

TEST_F(HouseAdsNetworkTest, TheRewardedPanelGrantsItsRewardWhenTheCountdownEnds) {
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadHouse());
    Advance(0.1);
    // Recording begins after the first frames, when the rewarded ad has already loaded. That first
    // load is therefore missing from the expected list at the end.
    Record(*Manager().Sdk());
    int rewards = 0;
    Manager().ShowRewarded([&] { ++rewards; });
    auto& panel = Get<HouseRewardedPanel>("Reward");
    ASSERT_TRUE(panel.IsShowing());
    // Game time stands still under the panel, yet the countdown below still falls, so it must not
    // depend on scaled time.
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(Get<lantern::Text>("Seconds").text, "3");
    // After 1.5 of 3 s, 1.5 s are left and the text reads 2: the fraction is not simply cut off.
    Advance(1.5);
    EXPECT_EQ(Get<lantern::Text>("Seconds").text, "2");
    Get<lantern::Button>("RewardClose").Press();  // locked until the reward
    EXPECT_TRUE(panel.IsShowing());
    // This brings the total to the full 3 s, the moment at which the reward is due.
    Advance(1.5);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Get<lantern::Text>("Seconds").text, "0");
    EXPECT_THAT(log.Infos(), Contains("Rewarded user: 5 gems"));
    // Another whole countdown's length passes with the panel still open, to show that the reward
    // is not granted a second time.
    Advance(3);
    EXPECT_EQ(rewards, 1);
    Get<lantern::Button>("RewardClose").Press();
    EXPECT_FALSE(panel.IsShowing());
    EXPECT_EQ(TimeScale(), 1);
    // Hidden: the manager (subscribed before this recorder) loads the next rewarded ad at once,
    // so its load report comes inside the hidden one.
    EXPECT_TRUE(Manager().Sdk()->IsRewardedAdReady(kRewardedUnit));
    EXPECT_THAT(seen, ElementsAre("rewarded displayed", "rewarded reward 5 gems", "rewarded loaded",
                                  "rewarded hidden"));
}

TEST_F(HouseAdsNetworkTest, NoAdShowsOverAnotherAdPanel) {
    ASSERT_TRUE(LoadHouse());
    Advance(0.1);
    Record(*Manager().Sdk());
    Manager().ShowRewarded([] {});
    ASSERT_TRUE(Get<HouseRewardedPanel>("Reward").IsShowing());
    // Loading is allowed while the rewarded panel is open; it is showing that is refused.
    Manager().PreLoadInterstitial();
    // This call goes round the manager to reach the network's own refusal. The manager's call
    // after it adds no event to the list, so the manager turns it down before the network is
    // asked.
    Manager().Sdk()->ShowInterstitial(kInterstitialUnit);
    Manager().ShowInterstitial();
    EXPECT_THAT(Showing(), IsEmpty());
    // The failed show reloaded the interstitial at once (inside the failure report).
    EXPECT_THAT(seen, ElementsAre("rewarded displayed", "interstitial loaded",
                                  "interstitial loaded", "interstitial display failed"));
}

TEST_F(HouseAdsNetworkTest, AKindWithoutPanelsFailsItsLoadsWithOneError) {
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadHouse("null"));
    // The sum is the start, the retry waits of 2 and 4 s, and 1 s of slack. Loads fail at about 0,
    // 2 and 6 s, which makes the three attempts checked below.
    Advance(0.1 + 2 + 4 + 1);
    // Three loads fail but a single line is logged, so the retries do not flood the log.
    EXPECT_THAT(log.Errors(),
                ElementsAre("[HouseAdsNetwork.LoadRewardedAd] 'Ads' has no rewarded panel"));
    EXPECT_EQ(Manager().RewardedRetryAttempt(), 3);
}

}  // namespace
}  // namespace stillhouse::test
