// The translator: which labels it gathers, in-place translation, language changes back and
// forth, the advertising labels, and its subscription's lifetime.

#include "game/language/translator.h"

#include "engine/ui/styled_text.h"
#include "engine/ui/text.h"
#include "game/language/localization_utils.h"
#include "support/content_fixture.h"

namespace stillhouse::test {
namespace {

constexpr float kDt = 0.1f;

constexpr const char* kPhrases =
    "Start|Начать|Start\n"
    "Settings|Настройки|Settings\n"
    "Exit|Выход|Exit\n"
    "Watch an ad|Посмотреть рекламу|Watch an ad\n"
    "Not enough place in the inventory|Недостаточно места в инвентаре|Not enough place in the "
    "inventory\n";

// A canvas with two styled labels (one inside an inactive panel), one basic label and an empty
// label; an advertising panel tagged "Ads" outside it; a LocalizationUtils for the buttons.
constexpr const char* kScene = R"([
  {"name": "Canvas", "components": [{"type": "Translator", "infoMessege": "message"}],
   "children": [
     {"name": "Title", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.StyledText", "text": "Start"}]},
     {"name": "Panel", "active": false, "children": [
        {"name": "Settings", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.StyledText", "text": "Settings"}]}]},
     {"name": "Exit", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Text", "text": "Exit"}]},
     {"id": "message", "name": "Message", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.StyledText", "text": ""}]}
   ]},
  {"name": "Ad Panel", "tag": "Ads", "children": [
     {"name": "Ad Label", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Text", "text": "Watch an ad"}]}]},
  {"name": "Language", "components": [{"type": "LocalizationUtils", "languageId": 0}]}
])";

class TranslatorTest : public ContentFixture {
protected:
    TranslatorTest() {
        WritePhrases(kPhrases);
        EXPECT_TRUE(Load(kScene));
        Prefs().SetInt("firstStartGame",
                       1);  // a later run: the stored "Language" (absent: 0) applies
        world->Step(kDt);
    }

    std::string Styled(const std::string& name) { return Get<lantern::StyledText>(name).text; }
    std::string Basic(const std::string& name) { return Get<lantern::Text>(name).text; }
};

TEST_F(TranslatorTest, GathersStyledLabelsFirstAndTranslatesEveryNonEmptyOne) {
    const auto& texts = Get<Translator>("Canvas").Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].Text(), "Начать");
    EXPECT_EQ(texts[1].Text(), "Настройки");  // inactive labels are gathered too
    EXPECT_EQ(texts[2].Text(), "");           // the empty styled label, never looked up
    EXPECT_EQ(texts[3].Text(), "Выход");      // the basic label comes after the styled ones
    EXPECT_EQ(Basic("Ad Label"), "Посмотреть рекламу");
}

TEST_F(TranslatorTest, SwitchingTheLanguageBackAndForthFollowsEveryLabel) {
    auto& utils = Get<LocalizationUtils>("Language");
    struct Step {
        const char* title;
        const char* exit;
        const char* ad;
    } expected[] = {
        {"Start", "Exit", "Watch an ad"},
        {"Начать", "Выход", "Посмотреть рекламу"},
        {"Start", "Exit", "Watch an ad"},
        {"Начать", "Выход", "Посмотреть рекламу"},
    };
    for (const Step& step : expected) {
        utils.NextLanguage();
        EXPECT_EQ(Styled("Title"), step.title);
        EXPECT_EQ(Basic("Exit"), step.exit);
        EXPECT_EQ(Basic("Ad Label"), step.ad);
        EXPECT_EQ(Styled("Message"), "");
        EXPECT_EQ(Prefs().GetInt("Language", -1), utils.languageId);
    }
}

TEST_F(TranslatorTest, LabelsAddedLaterAreLeftAloneExceptAdvertisingOnes) {
    lantern::GameObject& late = world->CreateObject("Late");
    late.GetTransform().SetParent(&Object("Canvas")->GetTransform(), false);
    late.AddComponent<lantern::StyledText>()->text = "Exit";
    lantern::GameObject& lateAd = world->CreateObject("Late Ad");
    lateAd.GetTransform().SetParent(&Object("Ad Panel")->GetTransform(), false);
    lateAd.AddComponent<lantern::StyledText>()->text = "Exit";

    Get<LocalizationUtils>("Language").NextLanguage();
    EXPECT_EQ(late.GetComponent<lantern::StyledText>()->text, "Exit");
    Get<LocalizationUtils>("Language").NextLanguage();
    EXPECT_EQ(late.GetComponent<lantern::StyledText>()->text, "Exit");
    EXPECT_EQ(lateAd.GetComponent<lantern::StyledText>()->text, "Выход");
    Get<LocalizationUtils>("Language").UpdateAll();
    EXPECT_EQ(late.GetComponent<lantern::StyledText>()->text, "Exit");
}

TEST_F(TranslatorTest, SingleLabelsTranslateOnRequestAndEmptyOnesStayEmpty) {
    auto& translator = Get<Translator>("Canvas");
    translator.TranslateInfoMessege();
    EXPECT_EQ(Styled("Message"), "");
    Get<lantern::StyledText>("Message").text = "Not enough place in the inventory";
    translator.TranslateInfoMessege();
    EXPECT_EQ(Styled("Message"), "Недостаточно места в инвентаре");
    translator.TranslateSubtitles();  // no subtitle label set: nothing happens
    translator.TranslateHintText();
}

TEST_F(TranslatorTest, DestroyedLabelsAreSkipped) {
    world->Destroy(Object("Title"));
    world->Step(kDt);
    Get<LocalizationUtils>("Language").NextLanguage();
    const auto& texts = Get<Translator>("Canvas").Texts();
    EXPECT_EQ(texts[0].Text(), "");
    EXPECT_EQ(Basic("Exit"), "Exit");
}

TEST_F(TranslatorTest, OnlyStartedTranslatorsSubscribeAndTheyUnsubscribeWhenDestroyed) {
    const std::size_t before = Localization::OnLangaugeSet.Count();
    // Destroyed in the frame it was made: created, never started.
    lantern::GameObject& early = world->CreateObject("Early");
    early.AddComponent<Translator>();
    world->Destroy(&early);
    world->Step(kDt);
    EXPECT_EQ(Localization::OnLangaugeSet.Count(), before);

    lantern::GameObject& started = world->CreateObject("Started");
    started.AddComponent<Translator>();
    world->Step(kDt);
    EXPECT_EQ(Localization::OnLangaugeSet.Count(), before + 1);
    world->Destroy(&started);
    world->Step(kDt);
    EXPECT_EQ(Localization::OnLangaugeSet.Count(), before);
}

TEST_F(TranslatorTest, AWorldGoneWithoutDestroyStepsLeavesNothingToCall) {
    // The end of a run tears the world down without destroy steps: a later language change must
    // not reach the translators that lived in it.
    world.reset();
    EXPECT_TRUE(Load(kScene));
    world->Step(kDt);
    Localization::SetCurrentLanguage(LanguageType::eng);
    EXPECT_EQ(Styled("Title"), "Start");
}

}  // namespace
}  // namespace stillhouse::test
