// The cross-promotion panel: the pause it holds, its real-time countdown and picture cycle, its
// install link through the application's link opener, and closing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/audio/audio_listener.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace stillhouse::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Loads a scene with one panel and reaches its parts by object name.
class AdsCustomUnitTest : public AdsFixture {
protected:
    // The extra text is pasted into the panel's JSON, so it has to start with a comma.
    bool LoadPanel(const std::string& extra = "") {
        return Load("[" + Panel("panel", extra) + "]");
    }
    AdsCustomUnit& Unit() { return Get<AdsCustomUnit>("panel"); }
    lantern::Button& Close() { return Get<lantern::Button>("Close"); }
    std::string Picture() { return Get<lantern::Image>("Picture").sprite.texture; }
    // Activating the object is what starts a showing; no separate call is made.
    void Show() { Unit().GetGameObject().SetActive(true); }
};

TEST_F(AdsCustomUnitTest, CloseUnlocksAfterFiveRealSecondsWhileTheGameStandsStill) {
    ASSERT_TRUE(LoadPanel());
    Advance(0.5);
    Show();
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_TRUE(lantern::AudioListener::IsPaused(*world));
    // Read once the panel has stopped time, to prove later that the countdown ran without game
    // time moving.
    const double gameTime = world->GetTime().GameTime();
    // Stops one step short of five seconds, so the next single step pins down the moment of
    // unlocking.
    Advance(5 - kDt);
    EXPECT_FALSE(Close().IsInteractable());
    EXPECT_LT(Get<lantern::Image>("Fill").FillAmount(), 1);
    Advance(kDt);
    EXPECT_TRUE(Close().IsInteractable());
    EXPECT_EQ(Get<lantern::Image>("Fill").FillAmount(), 1);
    EXPECT_EQ(world->GetTime().GameTime(), gameTime);
    Close().Press();
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(lantern::AudioListener::IsPaused(*world));
    EXPECT_FALSE(Unit().GetGameObject().ActiveSelf());
}

TEST_F(AdsCustomUnitTest, ALockedCloseButtonDoesNothing) {
    ASSERT_TRUE(LoadPanel());
    Advance(0.1);
    Show();
    Advance(1);
    // Only one of the five seconds has passed, so the press must neither close the panel nor
    // release the pause.
    Close().Press();
    EXPECT_TRUE(Unit().IsShowing());
    EXPECT_EQ(TimeScale(), 0);
}

TEST_F(AdsCustomUnitTest, ClosingRestoresTheTimeScaleFromBeforeThePanel) {
    // The scale of 0 matters: a game that was already paused must stay paused after closing, not
    // be set back to 1.
    for (const float before : {1.0f, 0.25f, 0.0f}) {
        SCOPED_TRACE(before);
        ASSERT_TRUE(LoadPanel());
        Advance(0.1);
        world->GetTime().SetTimeScale(before);
        Show();
        Advance(5);
        Unit().CloseAd();
        EXPECT_EQ(TimeScale(), before);
    }
}

TEST_F(AdsCustomUnitTest, PicturesChangeEveryThreeRealSecondsAndGoOnFromTheLastShowing) {
    ASSERT_TRUE(LoadPanel(
        R"(, "adsSprites": ["textures/ads/lighthouse_night.png", "textures/ads/lighthouse_storm.png",
                                              "textures/ads/orchard_dusk.png"])"));
    Advance(0.1);
    std::vector<std::string> seen;
    Show();  // starts with the picture after the one last shown (index 0 before any showing)
    seen.push_back(Picture());
    // Showing starts at index 1, and three seconds later comes index 2. At 5.9 seconds it is still
    // index 2, and at 6.0 it wraps to index 0. Closing and showing again goes on with index 1.
    Advance(3);
    seen.push_back(Picture());
    Advance(2.9);
    seen.push_back(Picture());
    Advance(0.1);
    seen.push_back(Picture());
    Unit().CloseAd();
    Show();
    seen.push_back(Picture());
    EXPECT_THAT(seen,
                ElementsAre("textures/ads/lighthouse_storm.png", "textures/ads/orchard_dusk.png",
                            "textures/ads/orchard_dusk.png", "textures/ads/lighthouse_night.png",
                            "textures/ads/lighthouse_storm.png"));
}

TEST_F(AdsCustomUnitTest, OnePictureIsSetAgainEachInterval) {
    ASSERT_TRUE(LoadPanel(R"(, "adsSprites": ["textures/ads/orchard_dusk.png"])"));
    Advance(0.1);
    Show();
    EXPECT_EQ(Picture(), "textures/ads/orchard_dusk.png");
    // With a single picture the next index is again 0, so clearing the sprite is the only way to
    // see that the interval really sets it.
    Get<lantern::Image>("Picture").sprite = {};
    Advance(3);
    EXPECT_EQ(Picture(), "textures/ads/orchard_dusk.png");
    EXPECT_EQ(Unit().CurrentSpriteIndex(), 0);
}

TEST_F(AdsCustomUnitTest, InstallOpensTheStoreLinkThroughTheLinkOpenerAndTheAdStays) {
    // This program exits successfully and does nothing, so opening counts as done without a
    // browser starting.
    app.SetUrlOpener("/bin/true");
    ASSERT_TRUE(LoadPanel());
    Advance(0.1);
    Show();
    lantern::test::LogCapture log;
    Get<lantern::Button>("Install").Press();
    EXPECT_THAT(log.Infos(),
                Contains("[Application.OpenURL] Opened link: https://example.org/panel"));
    EXPECT_TRUE(Unit().IsShowing());
    EXPECT_EQ(TimeScale(), 0);
}

TEST_F(AdsCustomUnitTest, ALinkThatIsNotAWebLinkIsRefused) {
    app.SetUrlOpener("/bin/true");
    // The object has no buttons or pictures, so the test calls OpenCurrentUrl directly instead of
    // pressing Install.
    ASSERT_TRUE(Load(
        R"([{"name": "panel", "components": [{"type": "AdsCustomUnit", "playMarketUrl": "file:///etc/passwd"}]}])"));
    Advance(0.1);
    lantern::test::LogCapture log;
    Unit().OpenCurrentUrl();
    // The match is exact, so the refusal is the only information line and no opened link is
    // logged.
    EXPECT_THAT(log.Infos(),
                ElementsAre("[Application.OpenURL] Refused to open link: file:///etc/passwd"));
}

}  // namespace
}  // namespace stillhouse::test
