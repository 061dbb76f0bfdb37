// The phrase checks of `stillhouse content check`, and the language demo scene of content/.

#include "game/language/phrase_check.h"

#include <algorithm>

#include "engine/runtime/content_check.h"
#include "support/content_fixture.h"

namespace stillhouse::test {
namespace {

// Checks the phrase table at three levels: row checks on literal text, content checks over a small
// content tree written by the test, and the same checks over the game's own content. A last test
// plays the language demo scene and follows its log. The first two levels compare whole lists of
// messages, so wording, order and the absence of extra reports all count.
TEST(PhraseTableRows, RowsWithoutALanguageColumnOrWithACarriageReturnAreReported) {
    const auto problems = Ferrowin::Language::CheckPhraseTableRows(
        "Open|Открыть|Open\nLonely|Одинокий\nKeyOnly\n\nWindows|Окна|Windows\r\nEmpty||\n",
        "table.txt");
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "table.txt line 2: \"Lonely\" has no English column (its labels go blank)",
                  "table.txt line 3: \"KeyOnly\" has no Russian and English columns (its labels go "
                  "blank)",
                  "table.txt line 5: ends with a carriage return (it becomes part of the text)",
              }));
}

TEST(PhraseTableRows, DuplicateKeysExtraColumnsAndBytesThatAreNotUtf8AreNamed) {
    const auto problems = Ferrowin::Language::CheckPhraseTableRows(
        "Open|Открыть|Open\nClose|Закрыть|Close|Shut\nopen|Открой|Open it\nBad|\xd0|Bad\nAlso|\xed\xa0\x80|x\n",
        "table.txt");
    EXPECT_EQ(
        problems,
        (std::vector<std::string>{
            "table.txt line 2: \"Close\" has 4 columns, not 3 (the extra ones are never shown)",
            "table.txt line 3: the key \"open\" is already on line 1 (this row is never used)",
            "table.txt line 4: is not valid UTF-8",
            "table.txt line 5: is not valid UTF-8",
        }));
}

class PhraseCheckTest : public ContentFixture {
protected:
    // The checks must be registered before Check() runs them. The constructor runs for every test,
    // so within one process the registration is repeated.
    PhraseCheckTest() { Ferrowin::Language::RegisterLanguageContentChecks(); }

    // The capture has to exist before CheckContent, whose findings are read back from the error
    // log. All errors are returned, not only those about phrases.
    std::vector<std::string> Check() {
        lantern::test::LogCapture log;
        lantern::CheckContent(content.Path());
        return log.Errors();
    }
};

// What goes unreported matters as much as the five reports. "START" matches the row "Start"
// without regard to case, and the label's real line break matches the backslash-n written in the
// table. The number 42 and the empty label need no row, and "fps 60" stands outside the object
// with the Translator.
TEST_F(PhraseCheckTest, ReportsTextsThatScenesTemplatesAndCodeShowButNoRowHolds) {
    WritePhrases(
        "Start|Начать|Start\nAI_Detect_1|Я тебя вижу!|I see you!\nFind the key|Найди ключ|Find the "
        "key\n"
        "Line\\ntwo|Строка\\nдва|Line\\ntwo\n");
    // The dialogue entries name this clip, so it is put on disk: an error about a missing clip
    // would upset the exact list below.
    WriteClip("audio/line", 1.0f);
    WriteFile("scenes/Test.json", R"({"objects": [
      {"name": "Menu", "components": [{"type": "Translator"}], "children": [
         {"name": "Play", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.StyledText", "text": "START"}]},
         {"name": "Quit", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Text", "text": "Quit"}]},
         {"name": "Two", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Text", "text": "Line\ntwo"}]},
         {"name": "Count", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Text", "text": "42"}]},
         {"name": "Blank", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Text", "text": ""}]}]},
      {"name": "Debug", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Text", "text": "fps 60"}]},
      {"name": "Dialogue", "components": [{"type": "DialogueManager", "phraseArray": [
         {"character": "Pursuer", "subtitle": "AI_Detect_1", "phrase": [{"phraseClip": "audio/line"}]},
         {"character": "Pursuer", "subtitle": "AI_Detect_9", "phrase": [{"phraseClip": "audio/line"}]}]}]},
      {"name": "Hints", "components": [{"type": "HintManager", "Variations": [
         {"name": "A", "steps": [{"hintMessage": "Find the key"}, {"hintMessage": "Open the safe"}]}]}]}]})");
    // This panel has no Translator above its label; the "Ads" tag is what brings "Watch" into the
    // check.
    WriteFile("templates/AdPanel.json",
              R"({"template": {"name": "Ad Panel", "tag": "Ads", "children": [
         {"name": "Label", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Text", "text": "Watch"}]}]}})");

    const std::string table = "resources/Localization/Localization.txt: no row for ";
    // Scene texts come first, then templates, then texts shown by code. The last entry appears in
    // none of the files written above.
    EXPECT_EQ(
        Check(),
        (std::vector<std::string>{
            table + "\"Quit\" (scenes/Test.json: label on 'Quit')",
            table + "\"AI_Detect_9\" (scenes/Test.json: 'Dialogue' DialogueManagerArray.subtitle)",
            table + "\"Open the safe\" (scenes/Test.json: 'Hints' StepsData.hintMessage)",
            table + "\"Watch\" (templates/AdPanel.json: label on 'Label')",
            table + "\"Not enough place in the inventory\" (code)",
        }));
}

TEST_F(PhraseCheckTest, AMissingTableIsAProblem) {
    WriteFile("scenes/Test.json", R"({"objects": []})");
    // One line for the whole table, with no "no row" report for each text, not even for the one
    // shown by code.
    EXPECT_EQ(Check(), std::vector<std::string>{
                           "resources/Localization/Localization.txt: the phrase table is missing"});
}

TEST_F(PhraseCheckTest, TheGamesContentHasEveryPhraseItShows) {
    // Only the phrase checks: this program does not register every module's classes.
    lantern::test::LogCapture log;
    lantern::CheckContent(GameContentDir());
    for (const auto& e : log.Errors()) {
        // Finding the prefix at position 0 means the message starts with the table's folder.
        // ADD_FAILURE does not stop the loop, so one run lists all the missing phrases.
        if (e.rfind("resources/Localization/", 0) == 0) ADD_FAILURE() << e;
    }
}

// ---- the language demo scene ----

TEST(LanguageDemo, PlaysTheLineInRussianThenEnglishWhileTheMusicGoesToSuspenseAndBack) {
    lantern::RegisterEngine();
    lantern::RegisterEngineDemo();  // the scene's watch
    Ferrowin::RegisterGameLanguage();
    Ferrowin::RegisterGameAudio();
    // The table and the listeners are static and outlive a world, so whatever an earlier test left
    // is cleared before this scene starts.
    Localization::Unload();
    Localization::OnLangaugeSet.RemoveAll();
    lantern::test::TempDir data;
    lantern::Application app;
    app.SetPersistentDataPath(data.Path());
    lantern::test::LogCapture log;
    {
        lantern::World world;
        ASSERT_TRUE(lantern::InstallEngineSystems(world, app, {GameContentDir(), true}));
        ASSERT_TRUE(world.LoadSceneNow("LanguageDemo"));
        // 900 steps of 1/60 s, which is 15 seconds of scene time.
        for (int i = 0; i < 15 * 60; ++i) world.Step(1.0f / 60.0f);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    const auto infos = log.Infos();
    // Each line in order, after the one before.
    std::size_t next = 0;
    // The music lines trace a crossfade: with suspense at 0.20 ambient falls from 0.20 to 0.00,
    // then ambient climbs back while suspense fades out and stops.
    for (const char* fragment :
         {"Subtitle: \"Я тебя вижу!\"", "Subtitle hidden", "Title: \"Language demo\"",
          "Subtitle: \"I see you!\"", "Ambient Music 0.20, Suspense Music 0.20",
          "Ambient Music 0.10, Suspense Music 0.20", "Ambient Music 0.00, Suspense Music 0.20",
          "Ambient Music 0.10, Suspense Music 0.10", "Ambient Music 0.20, Suspense Music 0.00",
          "Ambient Music 0.20, Suspense Music 0.00 (stopped)"}) {
        // The search starts after the last match, so the order is enforced while other lines may
        // stand between. The ninth fragment is also part of the tenth, which therefore needs a
        // later line of its own ending in "(stopped)".
        auto it = std::find_if(
            infos.begin() + static_cast<long>(next), infos.end(),
            [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
        // Must stop the test here, as the next line would compute a position from the end
        // iterator.
        ASSERT_NE(it, infos.end()) << "no \"" << fragment << "\" after line " << next;
        next = static_cast<std::size_t>(it - infos.begin()) + 1;
    }
}

}  // namespace
}  // namespace stillhouse::test
