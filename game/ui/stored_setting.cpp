/*
 * Reads a number from the preferences in stages: the key must exist, hold a float or an int, and
 * lie in the range. The first stage that fails logs its reason and returns nothing.
 */
#include "game/ui/stored_setting.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/data/preferences.h"

std::optional<float> ReadStoredFloat(const lantern::Preferences* prefs, std::string_view owner,
                                     std::string_view key, float min, float max) {
    if (!prefs) return std::nullopt;
    if (!prefs->HasKey(key)) {
        lantern::Log::Info("[{0}] \"{1}\" is not stored; using the default", owner, key);
        return std::nullopt;
    }
    // NaN serves as the "no float here" answer because no usable setting can equal it.
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    float value = prefs->GetFloat(key, kNone);
    if (std::isnan(value)) {
        // An int is a number too; any other kind (or a stored NaN) is not.
        constexpr int kNoInt = std::numeric_limits<int>::min();
        // The lowest int plays the same part for integers, so a stored value equal to it counts as
        // no number.
        const int asInt = prefs->GetInt(key, kNoInt);
        if (asInt == kNoInt) {
            lantern::Log::Info("[{0}] \"{1}\" does not hold a number; using the default", owner,
                               key);
            return std::nullopt;
        }
        value = static_cast<float>(asInt);
    }
    // Both ends are accepted: with a range of 1 to 10, 10 passes and 10.5 does not.
    if (!(value >= min && value <= max)) {
        lantern::Log::Info("[{0}] \"{1}\" holds {2}, outside {3} to {4}; using the default", owner,
                           key, value, min, max);
        return std::nullopt;
    }
    return value;
}
