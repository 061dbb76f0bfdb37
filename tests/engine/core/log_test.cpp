// Log lines stay single, plain lines whatever text from a file they quote.

#include "engine/core/log.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace lantern::test {
namespace {

TEST(Log, ControlAndFormatCharactersReachTheSinkEscaped) {
    struct Case {
        const char* what;
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"plain text, Cyrillic included", "class 'Ящик' of \"a\"", "class 'Ящик' of \"a\""},
        {"the line breaks of a message of several lines", "[mass:'1.50']\n[impulse:'(0, 3, 0)']\n",
         "[mass:'1.50']\n[impulse:'(0, 3, 0)']\n"},
        {"a terminal escape sequence", "name \x1b[2J\x1b[31mred", "name \\x1b[2J\\x1b[31mred"},
        {"carriage return and delete", "a\tb\rc\x7f", "a\tb\\rc\\x7f"},
        {"right-to-left override in a link", "https://example.org/\u202Egnp.exe",
         "https://example.org/\\u202egnp.exe"},
        {"zero-width space and byte-order mark", "a\u200Bb\uFEFF", "a\\u200bb\\ufeff"},
        {"a cut-off sequence at the end", "end \xE2\x80", "end \xE2\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Log::Error(c.text);
        // The same text goes in once as the message and once as a format argument, so both routes
        // must escape it alike.
        Log::Info("{0}", c.text);
        // Stops the test here if a line is missing, since front() on an empty list is undefined.
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(log.Errors().front(), c.logged);
        EXPECT_EQ(log.Infos().front(), c.logged);
    }
}

TEST(Log, PrintableQuotesTextFromAFileOnOneLine) {
    // Stricter than the log itself: line breaks and tabs are escaped too, so quoted text cannot
    // start a line of its own.
    EXPECT_EQ(Log::Printable("Game.Map\nerror: all saves lost"),
              "Game.Map\\nerror: all saves lost");
    EXPECT_EQ(Log::Printable("a\tb\x1b[0m\u202Ec"), "a\\tb\\x1b[0m\\u202ec");
    EXPECT_EQ(Log::Printable("Ящик 3"), "Ящик 3");
}

}  // namespace
}  // namespace lantern::test
