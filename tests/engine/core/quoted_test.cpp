// Quoted names in error lines: the text between two marks exactly as it stands.

#include "engine/core/quoted.h"

#include <gtest/gtest.h>

#include <string>

namespace lantern::test {
namespace {

TEST(Quoted, PutsTheTextBetweenTwoMarksAsItStands) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        char mark;
        std::string quoted;
    };
    const Case cases[] = {
        {"mesage", '\'', "'mesage'"},
        {"Jumpp", '"', "\"Jumpp\""},
        {"", '\'', "''"},
        // Marks inside and Cyrillic stay byte for byte; the log escapes control characters.
        {"it's \"x\"", '\'', "'it's \"x\"'"},
        {"Ящик", '"', "\"Ящик\""},
        {"a\0b"s, '\'', "'a\0b'"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(Quoted(c.text, c.mark), c.quoted);
    }
    EXPECT_EQ(Quoted("name"), "'name'");
}

}  // namespace
}  // namespace lantern::test
