#pragma once
// Device-independent input events. Every device (the SDL window, scripted input, tests) pushes
// these into the input system's queue; the queue is applied at the start of the next frame.
//
// Screen positions are in pixels with the origin at the bottom-left corner of the screen and
// +Y up (the window converts from its own top-left origin).

#include <string>

#include "engine/input/input_codes.h"
#include "engine/math/vector2.h"

namespace lantern {

/// What happened.
enum class InputEventType {
    KeyDown,        ///< `key` went down (keyboard, mouse or game-pad button)
    KeyUp,          ///< `key` went up
    MouseMove,      ///< the mouse moved by `value` pixels (relative motion)
    MousePosition,  ///< the mouse is now at `value` (absolute position)
    MouseWheel,     ///< the wheel turned by `value` notches (y up/away from the user)
    FingerDown,     ///< finger `pointerId` (0, 1, ...) touched the screen at `value`
    FingerMove,     ///< finger `pointerId` moved to `value`
    FingerUp,       ///< finger `pointerId` left the screen at `value`
    GamepadAxis,    ///< game-pad `axis` now reads `value.x`
    Text,           ///< `text` (UTF-8) was typed
    ScreenSize,     ///< the screen (window) is now `value` pixels large
};

/// One input event. Only the members its type names are meaningful.
struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    Key key = Key::None;
    lantern::GamepadAxis axis = lantern::GamepadAxis::LeftStickX;
    int pointerId = 0;
    Vector2 value;
    std::string text;

    static InputEvent KeyDown(Key key);
    static InputEvent KeyUp(Key key);
    static InputEvent MouseMove(Vector2 delta);
    static InputEvent MousePosition(Vector2 position);
    static InputEvent MouseWheel(Vector2 delta);
    static InputEvent FingerDown(int fingerId, Vector2 position);
    static InputEvent FingerMove(int fingerId, Vector2 position);
    static InputEvent FingerUp(int fingerId, Vector2 position);
    static InputEvent Gamepad(lantern::GamepadAxis axis, float value);
    static InputEvent Typed(std::string text);
    static InputEvent Screen(Vector2 size);

    bool operator==(const InputEvent&) const = default;
};

/// The event in the words of the scripted input format ("key down E", "mouse move 3 -2",
/// "pointer down 0 120 80"), for logs and test messages.
std::string Describe(const InputEvent& event);

}  // namespace lantern
