#pragma once
// Names and values inside error lines, set off by quotes.

#include <string>
#include <string_view>

namespace lantern {

/// `text` between two `mark`s, as it stands (no escapes): Quoted("Jumpp") is 'Jumpp',
/// Quoted("W", '"') is "W". Field and type names take single quotes, the words of input files
/// double ones.
std::string Quoted(std::string_view text, char mark = '\'');

}  // namespace lantern
