// The AdsDemo scene end to end: the stillhouse program replays the demo's input headless with the
// scripted network, and its log shows the back-off, the pacing, the fallback panels, the pause
// they hold and the rewarded callbacks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/log_order.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using lantern::test::LinesWith;

TEST(AdsDemo, TheScriptedNetworkShowsBackOffPacingFallbackAndRewards) {
    lantern::test::TempDir data;
    const lantern::test::ProcessOutcome run =
        lantern::test::RunHeadless({.scene = "AdsDemo",
                                    .seconds = "216",
                                    .dt = "0.015625",
                                    .seed = "1",
                                    .input = "content/input/ads_demo.txt",
                                    .dataDir = data.Path()});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    EXPECT_THAT(out, Not(HasSubstr("error:"))) << out;

    // The back-off between failed interstitial loads, in game time; the 35.03 s gap is no retry
    // but the practice countdown's preload (which loads; the 64 s retry then pending loads too,
    // with no gap since a success), and the last is the preload button's failed load retried.
    std::vector<std::string> gaps;
    for (const std::string& line : LinesWith(out, "[ScriptedAdsNetwork] Interstitial load")) {
        const auto comma = line.find(", ");
        if (comma != std::string::npos) gaps.push_back(line.substr(comma + 2));
    }
    EXPECT_THAT(gaps, ::testing::ElementsAre("2.00 s of game time after the last failure",
                                             "4.00 s of game time after the last failure",
                                             "8.00 s of game time after the last failure",
                                             "16.00 s of game time after the last failure",
                                             "32.00 s of game time after the last failure",
                                             "64.00 s of game time after the last failure",
                                             "35.03 s of game time after the last failure",
                                             "2.00 s of game time after the last failure"))
        << out;

    lantern::test::ExpectInOrder(
        out,
        {
            // practice mode at 0.1 s: nothing loaded yet, so a panel; the game stands still
            "[AdsManager.ShowCustomUnit] No interstitial ready; showing 'Orchard Run Panel'",
            "[AdsCustomUnit] 'Orchard Run Panel' shows; the game is paused",
            "[AdsCustomUnit] 'Orchard Run Panel' closed; the time scale is 1 again",
            // inside the interval
            "[AdsManager.ShowInterstitial] Within 60 s of the last one; nothing shown",
            // a reward that runs the button's reward once, then one withheld, then none ready
            "Rewarded user: 1 coins\nReporter: reward: +1 coin\n",
            "[ScriptedAdsNetwork] Reward 2 withheld",
            "Rewarded ad not ready",
            // after the interval, still nothing loaded: the other panel
            "[AdsManager.ShowCustomUnit] No interstitial ready; showing 'Lighthouse Keeper Panel'",
            "[AdsCustomUnit] 'Lighthouse Keeper Panel' closed; the time scale is 1 again",
            // the practice countdown at 180 s and the interstitial it asks for
            "Seconds: \"5\"",
            "Seconds: \"4\"",
            "Seconds: \"3\"",
            "Seconds: \"2\"",
            "Seconds: \"1\"",
            "[AdsManager.ShowInterstitial] Showing an interstitial",
            "[ScriptedAdsNetwork] Interstitial show 1 displayed",
            "Seconds hidden",
        });
    EXPECT_EQ(LinesWith(out, "Reporter: reward").size(), 1u) << out;
    // No game-time tick while the first panel stood (0.1 s to 5.7 s of real time): the first
    // tick at 10 s of game time comes after the first rewarded ad (8.5 s real).
    EXPECT_LT(out.find("[ScriptedAdsNetwork] Rewarded show 1 displayed"),
              out.find("Game Clock: tick 1"));
}

}  // namespace
