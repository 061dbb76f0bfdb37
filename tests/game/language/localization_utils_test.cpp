// The language choice: first run from the device's language, later runs from the store, the
// settings buttons, and a table that cannot be loaded.

#include "game/language/localization_utils.h"

#include "support/content_fixture.h"

namespace stillhouse::test {
namespace {

// Runs a LocalizationUtils component in a one-object scene and checks which language it picks,
// stores and applies again. Each test sets the device language and loads the scene, then steps the
// world, because the choice is made during the step and not by the load. The result has to agree
// in several places: the component's languageId, the language Localization has in force and the
// number stored under "Language".
constexpr float kDt = 0.1f;
constexpr const char* kScene =
    R"([{"name": "Language", "components": [{"type": "LocalizationUtils"}]}])";

class LocalizationUtilsTest : public ContentFixture {
protected:
    // Columns are key, Russian, English. Written in the constructor, so the table exists before a
    // test calls Load.
    LocalizationUtilsTest() { WritePhrases("Open|Открыть|Open\n"); }
    LocalizationUtils& Utils() { return Get<LocalizationUtils>("Language"); }
};

TEST_F(LocalizationUtilsTest, FirstRunChoosesFromTheDeviceAndStoresTheChoice) {
    struct Case {
        const char* device;
        const char* line;
        // 0 is Russian and 1 is English; "de" expects 1, as a device language other than Russian
        // falls back to English.
        int language;
    } cases[] = {
        {"ru_RU.UTF-8", "This system is in Russian. ", 0},
        {"en_GB", "This system is in English. ", 1},
        {"de", "This system is in English. ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        DeviceLanguage device(c.device);
        ASSERT_TRUE(Load(kScene));
        // Without this the second case would find firstStartGame = 1 left by the first and run as
        // a later start. It has to come before the step, which reads the store.
        Prefs().DeleteAll();  // a first run
        lantern::test::LogCapture log;
        world->Step(kDt);
        EXPECT_EQ(log.Infos(), std::vector<std::string>{c.line});
        EXPECT_EQ(Utils().languageId, c.language);
        EXPECT_EQ(static_cast<int>(Localization::CurrentLanguage()), c.language);
        EXPECT_EQ(Prefs().GetInt("firstStartGame"), 1);
        // The default of -1 tells a missing entry from a stored Russian, which is 0.
        EXPECT_EQ(Prefs().GetInt("Language", -1), c.language);
        EXPECT_TRUE(Localization::IsInited());
    }
}

TEST_F(LocalizationUtilsTest, LaterRunsReapplyTheStoredLanguageAndWriteNothing) {
    DeviceLanguage device("en_US");
    ASSERT_TRUE(Load(kScene));
    world->Step(kDt);
    EXPECT_EQ(Prefs().GetInt("Language"), 1);
    // The player chose Russian in the settings since; the language in force says English.
    Prefs().SetInt("Language", 0);
    // The two stored numbers disagree on purpose: ending on Russian shows that "Language" decides
    // at start, not "CurrentLanguage".
    Prefs().SetInt("CurrentLanguage", 1);

    ASSERT_TRUE(Restart());
    lantern::test::LogCapture log;
    world->Step(kDt);
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"This system is in Load. "});
    EXPECT_EQ(Utils().languageId, 0);
    EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::ru);
    EXPECT_EQ(Prefs().GetInt("Language"), 0);
    EXPECT_EQ(Prefs().GetInt("firstStartGame"), 1);
}

TEST_F(LocalizationUtilsTest, NextLanguageWrapsAroundAndStoresIt) {
    DeviceLanguage device("ru");
    ASSERT_TRUE(Load(kScene));
    world->Step(kDt);
    std::vector<LanguageType> raised;
    // Added after the first step, so the language set at start is not recorded and the two presses
    // must raise exactly two events.
    Localization::OnLangaugeSet.Add([&](LanguageType l) { raised.push_back(l); });
    Utils().NextLanguage();
    EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::eng);
    EXPECT_EQ(Utils().languageId, 1);
    EXPECT_EQ(Prefs().GetInt("Language"), 1);
    Utils().NextLanguage();
    EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::ru);
    EXPECT_EQ(Utils().languageId, 0);
    EXPECT_EQ(Prefs().GetInt("Language"), 0);
    EXPECT_EQ(raised, (std::vector<LanguageType>{LanguageType::eng, LanguageType::ru}));
    // From a stored value outside the enumeration the next language is the first.
    Prefs().SetInt("CurrentLanguage", 7);
    // languageId is 0 here, so stepping from it would give English; getting Russian shows the step
    // starts from the stored 7.
    Utils().NextLanguage();
    EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::ru);
}

TEST_F(LocalizationUtilsTest, ALanguageSetByNumberIsKeptAsTheChoiceForTheVoiceAndTheNextRun) {
    DeviceLanguage device("ru");
    ASSERT_TRUE(Load(kScene));
    world->Step(kDt);
    Utils().SetLanguage(1);  // a settings drop-down
    EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::eng);
    EXPECT_EQ(Utils().languageId, 1);
    EXPECT_EQ(Prefs().GetInt("Language"), 1);
    Utils().SetLanguage(5);  // not a language: the choice stays
    EXPECT_EQ(Utils().languageId, 1);
    EXPECT_EQ(Prefs().GetInt("Language"), 1);

    ASSERT_TRUE(Restart());
    world->Step(kDt);
    // The device still says Russian, so English can only come from the stored choice.
    EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::eng);
}

TEST_F(LocalizationUtilsTest, AMissingTableIsOneErrorLineAndTheLanguageStays) {
    std::filesystem::remove(content / "resources/Localization/Localization.txt");
    DeviceLanguage device("en");
    ASSERT_TRUE(Load(kScene));
    lantern::test::LogCapture log;
    world->Step(kDt);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{
                  "[Localization.Init] Text resource \"Localization/Localization\" not found"});
    // The device asks for English; still being on Russian shows the failed load changed nothing.
    EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::ru);
    EXPECT_FALSE(Localization::IsInited());

    // Once the resource is there, the next button press loads it.
    WritePhrases("Open|Открыть|Open\n");
    Utils().SetLanguage(1);
    EXPECT_TRUE(Localization::IsInited());
    // Looked up by its Russian text, not by the key "Open".
    EXPECT_EQ(Localization::Translate("Открыть"), "Open");
}

}  // namespace
}  // namespace stillhouse::test
