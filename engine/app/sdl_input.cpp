/*
 * Turns SDL events into input events for the input system, and carries the input system's cursor
 * settings back to SDL. Handle first deals with window size and pads being plugged in or removed,
 * then maps keys, text, mouse, touch and pad events and pushes them as they arrive. Positions
 * leave here in drawable pixels with the origin at the bottom left. The open pads, the fingers
 * that are down and the flag for the mouse acting as a finger persist between calls. ApplyCursor
 * compares with remembered settings and calls SDL only on a change.
 */
#include "engine/app/sdl_input.h"

#include "engine/app/sdl_window.h"
#include "engine/input/input_system.h"

#include <SDL2/SDL.h>

namespace lantern {

// Scancodes name key positions and not letters, so the result does not depend on the keyboard
// layout. Ranges are mapped by offset, which needs Key to list them in SDL's order without gaps:
// SDL_SCANCODE_C is 2 past A and gives Key::A + 2.
Key KeyFromScancode(int code) {
    const auto sc = static_cast<SDL_Scancode>(code);
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL places 0 after 9, so 0 is left to the switch; the keypad digits below work the same way.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_KP_0:
            return Key::Keypad0;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_KP_PERIOD:
            return Key::KeypadPeriod;
        case SDL_SCANCODE_KP_DIVIDE:
            return Key::KeypadDivide;
        case SDL_SCANCODE_KP_MULTIPLY:
            return Key::KeypadMultiply;
        case SDL_SCANCODE_KP_MINUS:
            return Key::KeypadMinus;
        case SDL_SCANCODE_KP_PLUS:
            return Key::KeypadPlus;
        case SDL_SCANCODE_KP_ENTER:
            return Key::KeypadEnter;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_CAPSLOCK:
            return Key::CapsLock;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return Key::RightBracket;
        case SDL_SCANCODE_BACKSLASH:
            return Key::Backslash;
        case SDL_SCANCODE_SEMICOLON:
            return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return Key::Quote;
        case SDL_SCANCODE_GRAVE:
            return Key::BackQuote;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        // Keys outside the table, such as F13, come out as None and Handle drops them.
        default:
            return Key::None;
    }
}

namespace {

/// Mouse buttons: SDL counts 1 left, 2 middle, 3 right; ours 0 left, 1 right, 2 middle.
int MouseButton(Uint8 sdlButton) {
    // Right and middle change places, so subtracting 1 would be wrong for them: SDL's right is 3
    // and has to become 1.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return sdlButton - 1;  // X1, X2 → 3, 4
    }
}

/// Game-pad buttons in the usual desktop numbering (south face button 0).
Key PadButton(Uint8 button) {
    // Indexed by SDL's controller button number, so the rows have to stay in that order. The left
    // shoulder is SDL's 9 and maps to 4, giving JoystickButton0 + 4.
    static constexpr int kMap[] = {
        0,   // A
        1,   // B
        2,   // X
        3,   // Y
        6,   // back
        -1,  // guide
        7,   // start
        8,   // left stick
        9,   // right stick
        4,   // left shoulder
        5,   // right shoulder
        10,  // d-pad up
        11,  // d-pad down
        12,  // d-pad left
        13,  // d-pad right
    };
    // The size test comes first so that buttons past the table's 15 rows do not read beyond it; -1
    // marks a button without a key.
    if (button >= sizeof(kMap) / sizeof(kMap[0]) || kMap[button] < 0) return Key::None;
    return static_cast<Key>(static_cast<int>(Key::JoystickButton0) + kMap[button]);
}

}  // namespace

SdlInput::SdlInput(SdlWindow& window, bool touchMouse)
    : m_window(window), m_touchMouse(touchMouse) {
    // SDL sends SDL_TEXTINPUT only while text input is on.
    SDL_StartTextInput();
}

SdlInput::~SdlInput() {
    // SDL's controller subsystem has to be still running here, so this object goes before
    // SDL_Quit.
    for (auto& [id, pad] : m_pads) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

// `input` may be null; then only the pads are kept up to date. A false `mouseFree` holds back
// mouse motion, wheel and presses, but lets releases, keys and touches through.
void SdlInput::Handle(const SDL_Event& e, InputSystem* input, bool mouseFree) {
    const auto [w, h] = m_window.DrawableSize();
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(m_window.Handle(), &windowW, &windowH);
    // Mouse coordinates come in window units; the screen is the drawable's pixels.
    const float sx = windowW > 0 ? static_cast<float>(w) / static_cast<float>(windowW) : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(h) / static_cast<float>(windowH) : 1.0f;
    // Scales and turns y over: with an 800 x 600 window on a 1600 x 1200 drawable, mouse (100, 50)
    // becomes (200, 1200 - 100) = (200, 1100).
    auto screen = [&](float x, float y) { return Vector2(x * sx, static_cast<float>(h) - y * sy); };

    // This first switch runs without an input system too, so a pad plugged in during that time is
    // opened all the same.
    switch (e.type) {
        case SDL_WINDOWEVENT:
            // The size pushed is the drawable's, since the event itself reports window units.
            if (input && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                input->Push(
                    InputEvent::Screen(Vector2(static_cast<float>(w), static_cast<float>(h))));
            return;
        case SDL_CONTROLLERDEVICEADDED:
            // On adding, `which` is a device index; on removal it is an instance ID. The map is
            // keyed by the instance ID so that the removal can find the pad. SDL delivers
            // controller axis and button events only for opened pads.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                m_pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = m_pads.find(e.cdevice.which); it != m_pads.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                m_pads.erase(it);
            }
            return;
        default:
            break;
    }
    if (!input) return;

    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Dropping repeats leaves one KeyDown for a held key.
            if (e.key.repeat) return;
            const Key key = KeyFromScancode(e.key.keysym.scancode);
            if (key == Key::None) return;
            input->Push(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
            return;
        }
        case SDL_TEXTINPUT:
            input->Push(InputEvent::Typed(e.text.text));
            return;
        case SDL_MOUSEMOTION: {
            // SDL also makes mouse events out of touches; they are dropped here because the finger
            // events below already report them.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseFree) return;
            const Vector2 p =
                screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (m_touchMouse) {
                // Motion counts as a finger only while the left button is held, as a lifted finger
                // reports no movement.
                if (m_mouseFingerDown) input->Push(InputEvent::FingerMove(0, p));
                return;
            }
            // A locked cursor reports motion only; a free one where it is (the input system
            // takes the movement from the change).
            if (SDL_GetRelativeMouseMode()) {
                // A movement only needs scaling and the sign of y turned: at scale 2, (3, 5)
                // becomes (6, -10).
                input->Push(
                    InputEvent::MouseMove(Vector2(static_cast<float>(e.motion.xrel) * sx,
                                                  -static_cast<float>(e.motion.yrel) * sy)));
            } else {
                input->Push(InputEvent::MousePosition(p));
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Only presses are held back; a release still gets through, so a button pressed
            // earlier does not stay down.
            if (down && !mouseFree) return;
            const Vector2 p =
                screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (m_touchMouse) {
                if (e.button.button != SDL_BUTTON_LEFT) return;
                // The flag keeps downs and ups in pairs: after a press that was held back, the
                // release finds it false and pushes nothing.
                if (down && !m_mouseFingerDown) input->Push(InputEvent::FingerDown(0, p));
                if (!down && m_mouseFingerDown) input->Push(InputEvent::FingerUp(0, p));
                m_mouseFingerDown = down;
                return;
            }
            const Key key = MouseButtonKey(MouseButton(e.button.button));
            if (key == Key::None) return;
            // The position goes first so that the click counts at its own place even if no motion
            // came before it.
            input->Push(InputEvent::MousePosition(p));
            input->Push(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
            return;
        }
        case SDL_MOUSEWHEEL:
            if (m_touchMouse || !mouseFree || e.wheel.which == SDL_TOUCH_MOUSEID) return;
            input->Push(InputEvent::MouseWheel(Vector2(e.wheel.preciseX, e.wheel.preciseY)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers get the smallest free pointer id, as phones number them.
            const auto sdlId = static_cast<std::int64_t>(e.tfinger.fingerId);
            auto it = m_fingers.find(sdlId);
            if (it == m_fingers.end()) {
                // Motion or release of a finger whose press was not recorded is ignored.
                if (e.type != SDL_FINGERDOWN) return;
                auto taken = [&](int candidate) {
                    for (const auto& entry : m_fingers) {
                        if (entry.second == candidate) return true;
                    }
                    return false;
                };
                // With fingers 0 and 1 down, lifting 0 makes the next finger 0 again. Starting at
                // 1 keeps 0 for the mouse.
                int free = m_touchMouse ? 1 : 0;  // the mouse is finger 0 with --touch
                while (taken(free)) ++free;
                it = m_fingers.emplace(sdlId, free).first;
            }
            // SDL gives touches as fractions from 0 to 1, so they multiply the drawable size
            // directly: y 0.25 of 1200 pixels becomes 900.
            const Vector2 p(e.tfinger.x * static_cast<float>(w),
                            (1.0f - e.tfinger.y) * static_cast<float>(h));
            const int id = it->second;
            if (e.type == SDL_FINGERDOWN) input->Push(InputEvent::FingerDown(id, p));
            else if (e.type == SDL_FINGERMOTION) input->Push(InputEvent::FingerMove(id, p));
            else {
                input->Push(InputEvent::FingerUp(id, p));
                // Erased once its release is pushed, which frees the number for the next finger.
                m_fingers.erase(it);
            }
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Sticks run from -32768 to 32767, so the far negative end comes out a hair below -1;
            // triggers run from 0 to 1. No dead zone is applied here, and the pad's identity is
            // not passed on, so several pads share the same axes.
            const float v = static_cast<float>(e.caxis.value) / 32767.0f;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    input->Push(InputEvent::Gamepad(GamepadAxis::LeftStickX, v));
                    break;
                // SDL's sticks read positive downwards; ours upwards.
                case SDL_CONTROLLER_AXIS_LEFTY:
                    input->Push(InputEvent::Gamepad(GamepadAxis::LeftStickY, -v));
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    input->Push(InputEvent::Gamepad(GamepadAxis::RightStickX, v));
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    input->Push(InputEvent::Gamepad(GamepadAxis::RightStickY, -v));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    input->Push(InputEvent::Gamepad(GamepadAxis::LeftTrigger, v));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    input->Push(InputEvent::Gamepad(GamepadAxis::RightTrigger, v));
                    break;
                default:
                    break;
            }
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const Key key = PadButton(e.cbutton.button);
            if (key == Key::None) return;
            input->Push(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::KeyDown(key)
                                                           : InputEvent::KeyUp(key));
            return;
        }
        default:
            return;
    }
}

void SdlInput::ApplyCursor(const InputSystem& input, bool release) {
    // `release` overrides what the input system asks for: no relative mode, no grab, cursor
    // visible.
    const bool relative = !release && input.CursorLock() == CursorLockMode::Locked;
    // A locked cursor is hidden even when the input system says visible.
    const bool visible = release || (input.CursorVisible() && !relative);
    const bool grab = !release && input.CursorLock() == CursorLockMode::Confined;
    // Only changes are applied: SDL warps the mouse each time relative mode is set.
    if (m_appliedRelative != relative) {
        SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
        m_appliedRelative = relative;
    }
    if (m_appliedVisible != visible) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        m_appliedVisible = visible;
    }
    if (m_appliedGrab != grab) {
        SDL_SetWindowGrab(m_window.Handle(), grab ? SDL_TRUE : SDL_FALSE);
        m_appliedGrab = grab;
    }
}

}  // namespace lantern
