// The phrase table: parsing, the lookup rules, the current language in the preferences store,
// and the lookup index agreeing with the full scan.

#include <random>

#include "game/language/localization_utils.h"
#include "game/language/phrase_text.h"
#include "support/content_fixture.h"

#include "engine/core/host_world.h"

namespace stillhouse::test {
namespace {

using Ferrowin::Language::IsPlainInt32;
using Ferrowin::Language::LowerCase;

// The block has three patterns. А to Я move up by 0x20, Ѐ to Џ by 0x50, so Ё at U+0401 becomes ё
// at U+0451, and the historic letters pair up with the next code point, as Ѣ at U+0462 with ѣ at
// U+0463. Bytes that cannot begin a UTF-8 sequence pass through unchanged.
TEST(PhraseText, LowerCaseFoldsTheWholeCyrillicBlockAndLeavesBadBytes) {
    struct Case {
        const char* text;
        const char* lower;
    } cases[] = {
        {"ЁЛКА", "ёлка"},
        {"Ёлка", "ёлка"},
        {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдежзийклмнопрстуфхцчшщъыьэюя"},
        {"ЀЂЃЄЅІЇЈЉЊЋЌЍЎЏ", "ѐђѓєѕіїјљњћќѝўџ"},  // U+0400..U+040F, beside Ё
        {"ѢѲѴ", "ѣѳѵ"},                          // historic letters further up the block
        {"Open the DOOR", "open the door"},
        {"Ünïcode ÀÉ", "ünïcode àé"},
        {"bad \xff\xfe bytes", "bad \xff\xfe bytes"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LowerCase(c.text), c.lower) << c.text;
}

// A string passes only if it is exactly how the number would be printed. "007", "+5" and "-0" can
// be parsed but are not written that way, so they count as words for the table.
TEST(PhraseText, OnlyPlainDecimalInt32PassesTheIntegerTest) {
    // The last two are the ends of the 32-bit range; the list below has the values one past each
    // end.
    for (const char* yes : {"42", "0", "-7", "15", "2147483647", "-2147483648"}) {
        EXPECT_TRUE(IsPlainInt32(yes)) << yes;
    }
    for (const char* no : {"007", "015", "+5", " 42", "42 ", "-0", "2147483648", "-2147483649",
                           "4 2", "", "0x10", "1e3", "١٢"}) {
        EXPECT_FALSE(IsPlainInt32(no)) << no;
    }
}

/// A world whose preferences the static table reads its language from.
class LocalizationTest : public ContentFixture {
protected:
    // The world is loaded first because the anchor is one of its components.
    LocalizationTest() {
        EXPECT_TRUE(Load(R"([{"name": "Anchor", "components": [{"type": "LocalizationUtils"}]}])"));
        lantern::HostWorld::Anchor(Get<LocalizationUtils>("Anchor"));
    }

    // This writes the key directly, past SetCurrentLanguage, so no change event is raised and
    // values outside the enumeration, such as -1 or 5, can be stored.
    void UseLanguage(int language) { Prefs().SetInt("CurrentLanguage", language); }
};

// Language n answers with field n + 1 of the matching row. "FIR TREE" matches field 2 of the
// second row, and language 0 returns field 1, "Ёлка". A phrase that matches nothing comes back as
// it was given, and "Open " is such a miss because spaces are not trimmed.
TEST_F(LocalizationTest, LooksUpAnyFieldIgnoringCaseAndAnswersInTheCurrentLanguage) {
    Localization::InitFromText("Open|Открыть|Open\nЁлка|Ёлка|Fir tree\n");
    struct Case {
        int language;
        const char* phrase;
        const char* text;
    } cases[] = {
        {0, "Open", "Открыть"},
        {0, "OPEN", "Открыть"},
        {0, "Открыть", "Открыть"},
        {0, "ОТКРЫТЬ", "Открыть"},
        {1, "Открыть", "Open"},
        {1, "открыть", "Open"},
        {1, "ЁЛКА", "Fir tree"},
        {1, "ёлка", "Fir tree"},
        {0, "FIR TREE", "Ёлка"},
        {0, "Closed", "Closed"},
        {0, "", ""},
        {1, "Open ", "Open "},
    };
    for (const Case& c : cases) {
        UseLanguage(c.language);
        EXPECT_EQ(Localization::Translate(c.phrase), c.text)
            << c.phrase << " in language " << c.language;
    }
}

// The table has a row for 15, yet "15" comes back unchanged, because the integer test runs before
// the lookup. "-3" passes the same way, while "007" fails that test, finds no row and returns as a
// miss.
TEST_F(LocalizationTest, IntegersPassUntouchedWhileOtherNumbersAreLookedUp) {
    Localization::InitFromText(
        "15|пятнадцать|fifteen\n015|ноль пятнадцать|oh fifteen\n+5|плюс пять|plus five\n"
        " 42|сорок два|forty-two\n-0|минус ноль|minus zero");
    struct Case {
        const char* phrase;
        const char* text;
    } cases[] = {
        {"15", "15"},         {"015", "ноль пятнадцать"}, {"+5", "плюс пять"},
        {" 42", "сорок два"}, {"-0", "минус ноль"},       {"-3", "-3"},
        {"007", "007"},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::Translate(c.phrase), c.text) << c.phrase;
}

TEST_F(LocalizationTest, LineBreaksAreLookedUpAsBackslashNAndComeBackReal) {
    Localization::InitFromText("Line\\none|Строка\\nодна|Line\\none");
    // The real break becomes a backslash and an n for the lookup, and the pair in the answer
    // becomes a real break again.
    EXPECT_EQ(Localization::Translate("Line\none"), "Строка\nодна");
    EXPECT_EQ(Localization::Translate("LINE\\NONE"), "Строка\nодна");  // the pair itself, any case
    // A miss returns the phrase in its lookup form, so the break stays as the two characters.
    EXPECT_EQ(Localization::Translate("Not\nin the table"), "Not\\nin the table");
    EXPECT_EQ(Localization::Translate("Not in the table"), "Not in the table");
}

TEST_F(LocalizationTest, TheEarlierRowWinsWhicheverFieldMatched) {
    // "Shared" stands in field 2 of the first row, field 0 of the second and field 1 of the third.
    // The first row must win, although the second matches on its key, so an index has to keep the
    // lowest row across all columns.
    Localization::InitFromText("First|Первый|Shared\nShared|Второй|Second\nThird|Shared|Третий");
    EXPECT_EQ(Localization::Translate("shared"), "Первый");
    UseLanguage(1);
    EXPECT_EQ(Localization::Translate("SHARED"), "Shared");
    EXPECT_EQ(Localization::Translate("Второй"), "Second");
}

TEST_F(LocalizationTest, RowsKeepEmptyFieldsCarriageReturnsAndTheEmptyLastRow) {
    // Rows are split at the line feed only, so the carriage return stays in the last field, and
    // the final line feed opens a fourth row with one empty field.
    Localization::InitFromText("Key|Ключ|Key\r\n|Пусто|\nLonely|Одинокий\n");
    ASSERT_EQ(Localization::Rows().size(), 4u);
    EXPECT_EQ(Localization::Rows()[0], (std::vector<std::string>{"Key", "Ключ", "Key\r"}));
    EXPECT_EQ(Localization::Rows()[1], (std::vector<std::string>{"", "Пусто", ""}));
    EXPECT_EQ(Localization::Rows()[3], (std::vector<std::string>{""}));
    UseLanguage(1);
    EXPECT_EQ(Localization::Translate("Key"), "Key\r");
    EXPECT_EQ(Localization::Translate("Lonely"), "");  // the row lacks the English column
    EXPECT_EQ(Localization::Translate("Пусто"), "");   // the English field is empty
    // A phrase that is not in the table returns itself, whereas a row found without text for the
    // language returns blank.
    EXPECT_EQ(Localization::Translate("Absent"), "Absent");
    UseLanguage(-1);  // a stored value below the enumeration reads the key column
    EXPECT_EQ(Localization::Translate("Одинокий"), "Lonely");
    // Language 5 asks for field 6, which the row does not have, so the answer is blank even though
    // the key was found.
    UseLanguage(5);
    EXPECT_EQ(Localization::Translate("Key"), "");
}

// With no table loaded a phrase gives a blank and not itself, as a miss would. Integers still
// pass, since they are tested before the table is needed. The test relies on the static table
// being empty when it begins.
TEST_F(LocalizationTest, WithoutATableEveryOtherPhraseIsBlank) {
    EXPECT_FALSE(Localization::IsInited());
    EXPECT_EQ(Localization::Translate("Open"), "");
    EXPECT_EQ(Localization::Translate("42"), "42");
    EXPECT_EQ(Localization::Translate(""), "");
}

TEST_F(LocalizationTest, InitReadsTheResourceOnceAndRetriesAfterAFailure) {
    lantern::test::LogCapture log;
    EXPECT_FALSE(Localization::Init());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0],
              "[Localization.Init] Text resource \"Localization/Localization\" not found");
    EXPECT_FALSE(Localization::IsInited());

    WritePhrases("Open|Открыть|Open");
    // The earlier failure must not be remembered, or the file written since would never be read.
    EXPECT_TRUE(Localization::Init());
    EXPECT_EQ(Localization::Translate("open"), "Открыть");
    WritePhrases("Open|Откройте|Open");
    EXPECT_TRUE(Localization::Init());  // loaded once: the new file is not read
    EXPECT_EQ(Localization::Translate("open"), "Открыть");
}

TEST_F(LocalizationTest, SettingTheLanguageWritesTheKeyAndRaisesOnlyOnAChange) {
    std::vector<LanguageType> raised;
    Localization::OnLangaugeSet.Add([&](LanguageType l) { raised.push_back(l); });
    EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::ru);  // absent key
    // The absent key already reads as ru, so this is no change: nothing is raised, and the key is
    // not even created.
    Localization::SetCurrentLanguage(LanguageType::ru);
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(Prefs().HasKey("CurrentLanguage"));
    Localization::SetCurrentLanguage(LanguageType::eng);
    EXPECT_EQ(raised, std::vector<LanguageType>{LanguageType::eng});
    EXPECT_EQ(Prefs().GetInt("CurrentLanguage"), 1);
    Localization::SetCurrentLanguage(LanguageType::eng);
    EXPECT_EQ(raised.size(), 1u);
    // No copy in memory: a value another component writes counts at once.
    UseLanguage(0);
    EXPECT_EQ(Localization::CurrentLanguage(), LanguageType::ru);
}

// ---- the index against the scan ----

/// A table full of collisions: the same words in different rows, in different columns and
/// different case, rows of every length, line breaks, numbers and empty fields.
std::string CollidingTable(std::mt19937& rng, int rows) {
    // Repeated words in mixed case make many rows compete for one lookup key. The empty word, the
    // numbers, the line break pair and the padded "box " and " box" bring in the special cases.
    const std::vector<std::string> words = {
        "Дверь", "дверь", "ДВЕРЬ", "Ёж",   "ёж",   "Door", "door",       "DOOR",
        "Key",   "ключ",  "Ключ",  "",     "7",    "007",  "Line\\nTwo", "line\\ntwo",
        "Ящик",  "ящик",  "Box",   "box ", " box", "Ω",    "ω"};
    // The distribution includes both of its ends, hence the - 1.
    std::uniform_int_distribution<std::size_t> word(0, words.size() - 1);
    // One or two fields leave a language column out of the row; four give it one more than the
    // table's usual three.
    std::uniform_int_distribution<int> fields(1, 4);
    std::string text;
    for (int r = 0; r < rows; ++r) {
        const int n = fields(rng);
        for (int f = 0; f < n; ++f) {
            if (f) text += '|';
            text += words[word(rng)];
            // About one field in three gets a number from 0 to 49 at its end, so "Дверь" may
            // become "Дверь7" and the empty word a plain integer.
            if (rng() % 3 == 0) text += std::to_string(rng() % 50);
        }
        text += '\n';
    }
    return text;
}

TEST_F(LocalizationTest, TheIndexAnswersExactlyAsTheScanOnACollidingTable) {
    // A fixed seed makes a failure repeatable. The engine's sequence is set by the standard, but
    // the distributions may draw differently in another standard library and so give another
    // table.
    std::mt19937 rng(20240607);
    Localization::InitFromText(CollidingTable(rng, 2000));
    // Every field as it stands, upper- and lower-cased, with real line breaks, plus misses.
    std::vector<std::string> phrases;
    for (const auto& row : Localization::Rows()) {
        for (const std::string& field : row) {
            phrases.push_back(field);
            phrases.push_back(LowerCase(field));
            std::string upper = field;
            // This works byte by byte and, in the default C locale, raises only ASCII letters;
            // Cyrillic is folded by the LowerCase variant above. The cast matters because
            // std::toupper is undefined for negative values.
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            phrases.push_back(upper);
            std::string broken = field;
            // Replacing the first pair is enough, as no word in the list holds more than one.
            if (auto at = broken.find("\\n"); at != std::string::npos) broken.replace(at, 2, "\n");
            phrases.push_back(broken);
        }
    }
    for (const char* miss : {"missing", "Дверь 1000", "\n", "15", "-0"}) phrases.emplace_back(miss);
    std::size_t differences = 0;
    // -1 reads the key column, and 2 reads field 3, which only rows of four fields have.
    for (int language : {-1, 0, 1, 2}) {
        UseLanguage(language);
        for (const std::string& phrase : phrases) {
            // The counter goes up only on a mismatch, because && skips it when the answers agree.
            // The first nine are printed in full and later ones only counted, so a broken index
            // does not flood the log.
            if (Localization::Translate(phrase) != Localization::TranslateByScan(phrase) &&
                ++differences < 10) {
                ADD_FAILURE() << "\"" << phrase << "\" in language " << language << ": index \""
                              << Localization::Translate(phrase) << "\", scan \""
                              << Localization::TranslateByScan(phrase) << "\"";
            }
        }
    }
    EXPECT_EQ(differences, 0u);
    // This guards against a comparison that passes because it had little to compare. Each field
    // adds four phrases and the misses add five, so at least 4999 fields are needed. 2000 rows
    // average 2.5 fields each, about 5000, so the row count, the field range and the seed all bear
    // on this check.
    EXPECT_GT(phrases.size(), 20000u);
}

}  // namespace
}  // namespace stillhouse::test
