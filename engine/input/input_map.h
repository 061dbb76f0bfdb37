#pragma once
// The input map: named buttons and axes and the device inputs behind them, read from
// content/input_map.json (JSON, comments allowed):
//
//   {
//     "buttons": {"UseTake": ["E", "Mouse0"], "Esc": ["Escape"]},
//     "axes": {
//       "Horizontal": [{"positive": "D", "negative": "A"},
//                      {"gamepad": "LeftStickX", "deadZone": 0.19}],
//       "Mouse X": [{"mouse": "X", "sensitivity": 0.1}]
//     }
//   }
//
// A button is held while any of its keys is held. An axis reads the source with the largest
// magnitude. Axis sources are one of:
//   keys     "positive"/"negative" keys (either may be left out); the value moves toward the
//            pressed direction at "sensitivity" units per second (default 3), back to 0 at
//            "gravity" units per second (default 3); with "snap" (default true) it jumps to 0
//            first when the opposite direction is pressed. The raw value is -1, 0 or 1.
//   mouse    "X", "Y" (pixels moved this frame) or "Wheel" (notches), times "sensitivity"
//            (default 0.1 for X and Y, 1 for the wheel).
//   gamepad  a game-pad axis times "sensitivity" (default 1); magnitudes below "deadZone"
//            (default 0.19) read 0.
// Every source may set "invert": true.

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_codes.h"

namespace lantern {

/// A named button and its keys.
struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
};

/// Which device an axis source reads.
enum class AxisSourceKind { Keys, Mouse, Gamepad };
/// Which mouse axis a mouse source reads.
enum class MouseAxis { X, Y, Wheel };

/// One device input behind a named axis.
struct AxisSource {
    AxisSourceKind kind = AxisSourceKind::Keys;
    Key positive = Key::None;                           ///< keys: toward +1
    Key negative = Key::None;                           ///< keys: toward -1
    MouseAxis mouseAxis = MouseAxis::X;                 ///< mouse sources
    GamepadAxis gamepadAxis = GamepadAxis::LeftStickX;  ///< game-pad sources
    float sensitivity = 3;   ///< keys: units per second; mouse and game pad: a factor
    float gravity = 3;       ///< keys: units per second back to 0
    float deadZone = 0.19f;  ///< game pad: magnitudes below read 0
    bool snap = true;        ///< keys: jump to 0 when the opposite direction is pressed
    bool invert = false;
};

/// A named axis and its sources.
struct AxisBinding {
    std::string name;
    std::vector<AxisSource> sources;
};

/// Named buttons and axes.
class InputMap {
public:
    /// Reads a map file; false with `error` ("FILE: what is wrong", or "FILE:LINE:COLUMN: ..."
    /// for bad JSON) when the file cannot be read or holds a wrong entry.
    static bool Load(const std::filesystem::path& file, InputMap& out, std::string& error);
    /// Reads a map from parsed JSON; `name` stands for the file in errors.
    static bool FromJson(const nlohmann::json& json, const std::string& name, InputMap& out,
                         std::string& error);

    /// Buttons and axes in name order.
    const std::vector<ButtonBinding>& Buttons() const { return m_buttons; }
    const std::vector<AxisBinding>& Axes() const { return m_axes; }

    /// Adds (or replaces) a button or an axis.
    void SetButton(ButtonBinding button);
    void SetAxis(AxisBinding axis);

    /// The named button or axis (exact, case-sensitive names), or null.
    const ButtonBinding* FindButton(std::string_view name) const;
    ButtonBinding* FindButton(std::string_view name);
    const AxisBinding* FindAxis(std::string_view name) const;
    AxisBinding* FindAxis(std::string_view name);
    /// Index in Buttons()/Axes(), or -1.
    int ButtonIndex(std::string_view name) const;
    int AxisIndex(std::string_view name) const;

private:
    std::vector<ButtonBinding> m_buttons;
    std::vector<AxisBinding> m_axes;
};

/// "E Mouse0": key names separated by single spaces (the form rebindings are stored in).
std::string KeyListText(const std::vector<Key>& keys);
/// Parses KeyListText's form (any run of spaces separates); false with `error` naming the bad
/// key. An empty text is an empty list.
bool ParseKeyList(std::string_view text, std::vector<Key>& out, std::string& error);

}  // namespace lantern
