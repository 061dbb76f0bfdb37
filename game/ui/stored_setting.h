#pragma once
// Reading a number the player set from the preferences store, trusting nothing about the file.

#include <optional>
#include <string_view>

namespace lantern {
class Preferences;
}

/// The float stored at `key` when it is a number (an int counts) from `min` to `max`. Otherwise
/// none, with one information line naming `owner`, the key and what was wrong (not stored, not
/// a number, out of range), so the caller uses its default. Without a store: none, silently.
std::optional<float> ReadStoredFloat(const lantern::Preferences* prefs, std::string_view owner,
                                     std::string_view key, float min, float max);
