#pragma once
// Text rules of the phrase table: the case folding that lookups compare with, the backslash-n
// form of line breaks, and the plain-integer test that lets numbers through untranslated.

#include <string>
#include <string_view>

namespace Ferrowin::Language {

/// Lower-cases UTF-8 text one code point at a time with Unicode's simple case mapping (ICU), so
/// that "ЁЛКА", "Ёлка" and "ёлка" all fold to "ёлка" and every Cyrillic capital meets its small
/// letter. The byte length may change (a few letters fold to a longer or shorter encoding).
/// Bytes that are not valid UTF-8 are copied unchanged.
std::string LowerCase(std::string_view text);

/// Every real line feed replaced by the two characters backslash and n.
std::string EscapeLineBreaks(std::string_view text);

/// Every backslash-n pair replaced by a real line feed (left to right, pairs do not overlap).
std::string UnescapeLineBreaks(std::string_view text);

/// Whether `text` is a 32-bit signed integer exactly as plain decimal prints it: "42", "-7",
/// "0" yes; "007", "+5", " 42", "42 ", "-0", "2147483648" no.
bool IsPlainInt32(std::string_view text);

}  // namespace Ferrowin::Language
