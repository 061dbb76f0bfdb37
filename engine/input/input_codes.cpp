/*
 * Translates between input enum values and their names, and registers the enums with the type
 * system. Both name tables are indexed by the enum's integer value, so a name is found by
 * subscript and a value by searching for the name's position. The binding functions read the same
 * tables, so registered names match parsed ones.
 */
#include "engine/input/input_codes.h"

#include <array>

#include "engine/core/type_of.h"

namespace lantern {
namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
#define LANTERN_KEY_NAME(name) #name,
    LANTERN_KEYS(LANTERN_KEY_NAME)
#undef LANTERN_KEY_NAME
};

// Written by hand, so the order must follow GamepadAxis: "RightStickX" at index 2 is
// GamepadAxis::RightStickX. Too few names would still compile and leave empty entries at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> kAxisNames = {
    "LeftStickX", "LeftStickY", "RightStickX", "RightStickY", "LeftTrigger", "RightTrigger",
};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    // A negative value turns into a huge unsigned one, so the single size check below rejects both
    // ends.
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyNames.size() ? kKeyNames[index] : kKeyNames[0];
}

std::optional<Key> ParseKey(std::string_view name) {
    // Starts at 1 to pass over None, which therefore counts as unknown.
    for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
        if (EqualsNoCase(kKeyNames[i], name)) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view GamepadAxisName(GamepadAxis axis) {
    const auto index = static_cast<std::size_t>(axis);
    return index < kAxisNames.size() ? kAxisNames[index] : std::string_view("?");
}

std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name) {
    for (std::size_t i = 0; i < kAxisNames.size(); ++i) {
        if (EqualsNoCase(kAxisNames[i], name)) return static_cast<GamepadAxis>(i);
    }
    return std::nullopt;
}

void LanternBindEnum(TypeBuilder<Key>& type) {
    type.Name("Lantern.Key");
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        type.Value(std::string(kKeyNames[i]), static_cast<Key>(i));
    }
}

void LanternBindEnum(TypeBuilder<GamepadAxis>& type) {
    type.Name("Lantern.GamepadAxis");
    for (std::size_t i = 0; i < kAxisNames.size(); ++i) {
        type.Value(std::string(kAxisNames[i]), static_cast<GamepadAxis>(i));
    }
}

void LanternBindEnum(TypeBuilder<CursorLockMode>& type) {
    type.Name("Lantern.CursorLockMode")
        .Value("None", CursorLockMode::None)
        .Value("Locked", CursorLockMode::Locked)
        .Value("Confined", CursorLockMode::Confined);
}

}  // namespace lantern
