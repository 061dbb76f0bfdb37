// The components that ask for ads: a reward button, the interstitial controller and the
// practice difficulty's periodic interstitial.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "game/ads/ads_get_reward.h"
#include "game/ads/controller_ads.h"
#include "game/ads/practice_ads.h"
#include "game/ads/scripted_ads_network.h"

// A difficulty selector as the menu has it: the practice ads read its drop-down field.
class DifficultySelectorProbe : public lantern::Component {
    LANTERN_CLASS(DifficultySelectorProbe, lantern::Component)
public:
    // Filled from the scene text, where the value is the id of the drop-down component.
    lantern::Ref<lantern::Dropdown> difficultDropDown;
};

// The names given here are the ones the scene text uses for the type and its field. The class is
// defined in this source file, so the practice ads can reach the drop-down only through the bound
// field name; renaming it in one place breaks the link.
void DifficultySelectorProbe::Bind(lantern::TypeBuilder<DifficultySelectorProbe>& type) {
    type.Name("DifficultySelectorProbe");
    type.Field("difficultDropDown", &DifficultySelectorProbe::difficultDropDown);
}

namespace stillhouse::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Adds scenes with the components that ask for ads, and helpers to read the countdown's notice and
// timer. Tests start or press the component, step time and compare the network's request counts.
class AdsTriggersTest : public AdsFixture {
protected:
    // Called for its effect, not its result: the type must be known before a scene that names it
    // is loaded.
    AdsTriggersTest() { lantern::TypeOf<DifficultySelectorProbe>(); }

    /// The manager with a scripted network and one panel, then a practice component reading
    /// a selector whose drop-down starts at entry 0.
    bool LoadPractice() {
        // The extra objects begin with a comma because LoadAds appends them after the manager in
        // the same array. The notice starts inactive, so seeing it active means the countdown
        // turned it on.
        return LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 0})", 1, "",
                       R"(, {"id": "menu", "name": "Menu", "components": [
                              {"type": "Lantern.Dropdown", "id": "dropdown", "options": [
                                 {"text": "Ghost"}, {"text": "Easy"}, {"text": "Medium"}]},
                              {"type": "DifficultySelectorProbe", "id": "selector", "difficultDropDown": "dropdown"}]},
                          {"id": "notice", "name": "Notice", "active": false, "components": []},
                          {"id": "timer", "name": "Timer", "components": [{"type": "Lantern.Text"}]},
                          {"name": "Practice", "components": [
                              {"type": "PracticeAds", "dropDownDifficult": "selector", "infoBeforeAds": "notice",
                               "timerAds": "timer"}]})");
    }
    PracticeAds& Practice() { return Get<PracticeAds>("Practice"); }
    bool NoticeShown() { return Object("Notice")->ActiveSelf(); }
    std::string Timer() { return Get<lantern::Text>("Timer").text; }
    // Sets the time scale to 1 outright, since a showing panel holds it at 0 and the practice
    // notice waits while the scale is that low.
    void CloseShowingPanel() {
        for (AdsCustomUnit* unit : world->FindObjectsOfType<AdsCustomUnit>()) {
            unit->GetGameObject().SetActive(false);
            world->GetTime().SetTimeScale(1);
        }
    }
};

// The filter would also let "Rewarded ad not ready" through, so the exact list proves that the
// second request found an ad and was merely not rewarded. It also fixes the order: the manager
// logs the reward first, then the button's wired call runs.
TEST_F(AdsTriggersTest, RequestRewardFiresTheWiredRewardOnlyWhenTheNetworkRewards) {
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadAds(
        R"({"type": "ScriptedAdsNetwork", "loadDelay": 0, "showSeconds": 1, "rewards": [1, 0]})", 1,
        "",
        R"(, {"id": "reporter", "name": "Reporter", "components": [{"type": "Lantern.DebugLog"}]},
                           {"id": "button", "name": "Button", "components": [{"type": "AdsGetReward", "onReward": [
                              {"target": "reporter", "component": "Lantern.DebugLog", "call": "Log", "arg": "reward"}]}]})"));
    Advance(0.1);
    auto& button = Get<AdsGetReward>("Button");
    button.RequestReward();
    Advance(1.1);
    button.RequestReward();
    Advance(1.1);
    std::vector<std::string> rewards;
    for (const std::string& line : log.Infos())
        if (line == "Reporter: reward" || line.starts_with("Rewarded")) rewards.push_back(line);
    EXPECT_THAT(rewards, ElementsAre("Rewarded user: 1 coins", "Reporter: reward"));
}

TEST_F(AdsTriggersTest, RequestRewardWithNoAdReadyOnlyLogs) {
    lantern::test::LogCapture log;
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 10})", 1, "",
                        R"(, {"name": "Button", "components": [{"type": "AdsGetReward"}]})"));
    Advance(0.1);
    // Drops the startup lines, so the comparison below covers everything the request logs, at
    // every level.
    log.Clear();
    Get<AdsGetReward>("Button").RequestReward();
    EXPECT_THAT(log.Lines(), ElementsAre(lantern::test::LogCapture::Line{lantern::LogLevel::Info,
                                                                         "Rewarded ad not ready"}));
}

TEST_F(AdsTriggersTest, ControllerPreloadsHalfASecondAfterItsFirstFrame) {
    ASSERT_TRUE(LoadAds(R"({"type": "ScriptedAdsNetwork", "loadDelay": 0})", 1, "",
                        R"(, {"name": "Controller", "components": [{"type": "ControllerAds"}]})"));
    auto& network = Get<ScriptedAdsNetwork>("Ads");
    // Half a second is 32 frames. The wait begins in the first of them, so only 31 frames of it
    // have passed; the 33rd frame, stepped next, completes it.
    Advance(0.5);
    EXPECT_EQ(network.InterstitialLoadsAsked(), 0);
    Advance(kDt);
    EXPECT_EQ(network.InterstitialLoadsAsked(), 1);
    Advance(0.1);
    Get<ControllerAds>("Controller").ShowInter();
    EXPECT_THAT(Showing(), IsEmpty());  // the network showed the loaded interstitial
    EXPECT_FALSE(network.IsInterstitialReady(kInterstitialUnit));
}

TEST_F(AdsTriggersTest, PracticeAdsRunOnlyForTheFirstDifficulty) {
    ASSERT_TRUE(LoadPractice());
    Get<lantern::Dropdown>("Menu").SetValue(1);
    Advance(0.1);
    Practice().StartCoroutineAds();
    // Longer than the 180 s cycle, so a countdown started by mistake would have asked for a load
    // by now.
    Advance(200);
    EXPECT_THAT(Showing(), IsEmpty());
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(Get<ScriptedAdsNetwork>("Ads").InterstitialLoadsAsked(), 0);
}

TEST_F(AdsTriggersTest, PracticeAdsShowOneAtOnceThenCountFiveToZeroEvery180Seconds) {
    ASSERT_TRUE(LoadPractice());
    Advance(0.1);
    Practice().StartCoroutineAds();
    EXPECT_THAT(Showing(), ElementsAre("p1"));  // nothing loaded yet: a panel
    CloseShowingPanel();
    auto& network = Get<ScriptedAdsNetwork>("Ads");
    // Stops one frame short of 180 s to show that the notice appears on exactly the next one. The
    // preload is asked for in that same frame, which gives the ad the five seconds of the
    // countdown to load.
    Advance(180 - kDt);
    EXPECT_FALSE(NoticeShown());
    Advance(kDt);
    ASSERT_TRUE(NoticeShown());
    EXPECT_EQ(network.InterstitialLoadsAsked(), 1);
    std::vector<std::string> counts{Timer()};
    for (int i = 0; i < 5; ++i) {
        // Reads the timer on the last frame before each change: after 63 frames the first round
        // still sees "5", and the 64th turns it to "4". The fifth round reads "1" and ends on "0",
        // when the notice goes away.
        Advance(1 - kDt);
        counts.push_back(Timer());
        Advance(kDt);
    }
    EXPECT_THAT(counts, ElementsAre("5", "5", "4", "3", "2", "1"));
    EXPECT_EQ(Timer(), "0");
    EXPECT_FALSE(NoticeShown());
    EXPECT_FALSE(network.IsInterstitialReady(kInterstitialUnit));  // shown by the network
    // The wait starts over when the countdown ends, so one full cycle takes 180 + 5 = 185 s.
    Advance(180);
    EXPECT_TRUE(NoticeShown());  // and again
    EXPECT_EQ(network.InterstitialLoadsAsked(), 2);
}

TEST_F(AdsTriggersTest, APausedGameHoldsTheNoticeBackUntilTheTimeScaleIsBack) {
    ASSERT_TRUE(LoadPractice());
    Advance(0.1);
    Practice().StartCoroutineAds();
    CloseShowingPanel();
    Advance(170);
    // The 180 s wait runs on real time: 170 + 30 s is past it, though at this scale the 30 s add
    // only 1.5 s of game time. What holds the notice is the scale itself, with 0.05 too low and
    // 0.1 enough.
    world->GetTime().SetTimeScale(0.05f);
    Advance(30);
    EXPECT_FALSE(NoticeShown());
    world->GetTime().SetTimeScale(0.1f);
    Advance(2 * kDt);
    EXPECT_TRUE(NoticeShown());
    // A pause during the countdown does not stop it.
    world->GetTime().SetTimeScale(0);
    Advance(5);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(Timer(), "0");
}

TEST_F(AdsTriggersTest, StopCoroutineAdsEndsTheCycleAndHidesTheNotice) {
    ASSERT_TRUE(LoadPractice());
    Advance(0.1);
    Practice().StartCoroutineAds();
    CloseShowingPanel();
    // Two seconds into the countdown, so the stop has both a running timer and a visible notice to
    // end. The 400 s that follow would hold two more cycles of 185 s, and the load count stays at
    // the one preload already made.
    Advance(182);
    ASSERT_TRUE(NoticeShown());
    Practice().StopCoroutineAds();
    EXPECT_FALSE(NoticeShown());
    Advance(400);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(Get<ScriptedAdsNetwork>("Ads").InterstitialLoadsAsked(), 1);
}

// The reference may name a drop-down itself or a component that has one in its field. Without
// either, the start logs an error and returns before the ad that a normal start shows at once.
TEST_F(AdsTriggersTest, PracticeAdsReadADropDownDirectlyAndReportAMissingSelector) {
    ASSERT_TRUE(LoadAds(
        R"({"type": "ScriptedAdsNetwork", "loadDelay": 0})", 1, "",
        R"(, {"id": "dropdown", "name": "Dropdown", "components": [{"type": "Lantern.Dropdown", "options": [{"text": "Ghost"}]}]},
                           {"name": "Direct", "components": [{"type": "PracticeAds", "dropDownDifficult": "dropdown"}]},
                           {"name": "Missing", "components": [{"type": "PracticeAds"}]})"));
    Advance(0.1);
    EXPECT_EQ(Get<PracticeAds>("Direct").SelectedDifficulty(), 0);
    lantern::test::LogCapture log;
    Get<PracticeAds>("Missing").StartCoroutineAds();
    EXPECT_THAT(
        log.Errors(),
        ElementsAre("[PracticeAds.StartCoroutineAds] 'Missing' has no difficulty drop-down"));
    EXPECT_THAT(Showing(), IsEmpty());
}

}  // namespace
}  // namespace stillhouse::test
