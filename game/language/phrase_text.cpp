/*
 * Holds the text conversions used to compare labels with phrase table fields. Lower-casing decodes
 * and re-encodes code points through ICU, while the line-break functions work on single bytes,
 * which is sound in UTF-8 because bytes below 0x80 never occur inside a longer sequence.
 */
#include "game/language/phrase_text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cassert>
#include <charconv>
#include <cstdint>
#include <limits>

namespace Ferrowin::Language {

std::string LowerCase(std::string_view text) {
    assert(text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
    std::string out;
    out.reserve(text.size());
    // Bytes are read as unsigned: with a signed char, those from 0x80 up would be negative and
    // pass the ASCII test below.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b));
            ++i;
            continue;
        }
        const std::int32_t start = i;
        UChar32 c = 0;
        // Moves i past the sequence it read, so the loop advances on malformed input too; a
        // negative c marks such input, and start lets its bytes be copied.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            out.append(text.data() + start, static_cast<std::size_t>(i - start));
            continue;
        }
        // For "Ё", bytes D0 81, c is 0x401 and lower is 0x451, written back as D1 91.
        const UChar32 lower = u_tolower(c);
        std::uint8_t encoded[U8_MAX_LENGTH];
        std::int32_t n = 0;
        UBool failed = false;
        U8_APPEND(encoded, n, U8_MAX_LENGTH, lower, failed);
        (void)failed;  // a case mapping is always a valid code point, and four bytes hold any
        out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(n));
    }
    return out;
}

// A backslash-n pair already in the text stays as it is, so unescaping the result turns it into a
// line feed as well.
std::string EscapeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string UnescapeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool IsPlainInt32(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return false;
    char printed[16];
    auto [printedEnd, printEc] = std::to_chars(printed, printed + sizeof printed, value);
    // Printing the value back exposes other spellings: "007" parses to 7 and prints as "7", so it
    // does not match. The buffer suffices, as "-2147483648" takes 11 characters.
    return printEc == std::errc() &&
           std::string_view(printed, static_cast<std::size_t>(printedEnd - printed)) == text;
}

}  // namespace Ferrowin::Language
