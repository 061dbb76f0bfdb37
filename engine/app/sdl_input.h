#pragma once
// SDL events into the input system's queue: keys, mouse, wheel, typed text, game pads, fingers
// and the window's size; and the input system's cursor state back onto the window.
//
// Screen positions become pixels with the origin at the bottom-left corner. With `touchMouse`
// (the command line's --touch) the left mouse button and the mouse moved while it is held act
// as finger 0, and the mouse reports nothing else, so that the touch controls can be played on
// a desktop.

#include "engine/input/input_codes.h"

#include <cstdint>
#include <map>
#include <optional>

union SDL_Event;

namespace lantern {

class InputSystem;
class SdlWindow;

class SdlInput {
public:
    SdlInput(SdlWindow& window, bool touchMouse);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Turns one event into input events for `input` (null: nothing is queued). `mouseFree`
    /// false keeps the mouse from the game (the debug overlay has it).
    void Handle(const SDL_Event& event, InputSystem* input, bool mouseFree = true);
    /// Applies the input system's cursor visibility and lock to the window; `release` frees the
    /// cursor whatever the game asks (the debug overlay is open).
    void ApplyCursor(const InputSystem& input, bool release);

private:
    SdlWindow& m_window;
    bool m_touchMouse;
    bool m_mouseFingerDown = false;
    std::map<std::int64_t, int> m_fingers;  // SDL finger id -> our pointer id
    std::map<int, void*> m_pads;            // joystick instance id -> SDL_GameController*
    std::optional<bool> m_appliedRelative;
    std::optional<bool> m_appliedVisible;
    std::optional<bool> m_appliedGrab;
};

/// Our key for an SDL scancode (None for keys the game has no name for).
Key KeyFromScancode(int scancode);

}  // namespace lantern
