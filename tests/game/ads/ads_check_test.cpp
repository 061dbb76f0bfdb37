// The ads part of the content check: ads settings of the wrong form, none, and a manager
// without panels are reported, naming the file and the object.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/runtime/content_check.h"
#include "game/ads/ads_check.h"

namespace stillhouse::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Runs the whole content check over a one-scene project and looks only at the errors it logs.
class AdsCheckTest : public AdsFixture {
protected:
    // The ads checks have to be registered before CheckContent runs, or it would not report on ads
    // at all.
    AdsCheckTest() { Ferrowin::RegisterAdsContentChecks(); }

    // Takes the scene's objects as a JSON array and returns the logged errors; an empty list means
    // the content passed.
    std::vector<std::string> Check(const std::string& objects) {
        WriteFile("scenes/Test.json", "{\"objects\": " + objects + "}");
        // Created after the scene is written and before the check, so it catches the check's own
        // messages.
        lantern::test::LogCapture log;
        lantern::CheckContent(content.Path());
        return log.Errors();
    }
};

TEST_F(AdsCheckTest, WellFormedSettingsAndAPanelPass) {
    EXPECT_THAT(
        Check(
            R"([{"name": "Ads", "components": [{"type": "AdsManager", "settings": "data/AdsSettings",
                          "adsCustomUnits": ["p"]}], "children": [)" +
            Panel("p") + "]}]"),
        ElementsAre());
}

TEST_F(AdsCheckTest, ReportsMalformedOrMissingSettingsAndNoPanels) {
    // The last value has the right length and fails only because its letters are upper case. The
    // second manager names no settings and gets a different message. Each manager also lacks a
    // panel, which makes four errors in all.
    WriteSettings(kSdkKey, kInterstitialUnit, "FEDCBA9876543210");
    EXPECT_THAT(
        Check(
            R"([{"name": "Ads", "components": [{"type": "AdsManager", "settings": "data/AdsSettings"}]},
                  {"name": "Menu", "children": [{"name": "More Ads", "components": [{"type": "AdsManager"}]}]}])"),
        UnorderedElementsAre(
            "scenes/Test.json: 'Ads' AdsManager.settings (data/AdsSettings): rewardedAdUnitId is not 16 "
            "lowercase hexadecimal digits",
            "scenes/Test.json: 'Ads' AdsManager.adsCustomUnits has no cross-promotion panel",
            "scenes/Test.json: 'Menu/More Ads' AdsManager.settings names no ads settings (ads would stay off)",
            "scenes/Test.json: 'Menu/More Ads' AdsManager.adsCustomUnits has no cross-promotion panel"));
}

}  // namespace
}  // namespace stillhouse::test
