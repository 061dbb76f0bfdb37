/*
 * Builds input events and renders them as text. Each factory starts from a default InputEvent and
 * fills in the type and the members that type uses, and Describe switches on the type to read
 * those same members back. A new event type therefore needs both a factory that fills its members
 * and a case in Describe.
 */
#include "engine/input/input_event.h"

#include <fmt/format.h>

namespace lantern {

InputEvent InputEvent::KeyDown(Key key) {
    // Members this type doesn't use keep their defaults. That matters because the defaulted
    // operator== compares every member, not just the meaningful ones.
    InputEvent e;
    e.type = InputEventType::KeyDown;
    e.key = key;
    return e;
}

InputEvent InputEvent::KeyUp(Key key) {
    InputEvent e;
    e.type = InputEventType::KeyUp;
    e.key = key;
    return e;
}

InputEvent InputEvent::MouseMove(Vector2 delta) {
    InputEvent e;
    e.type = InputEventType::MouseMove;
    e.value = delta;
    return e;
}

InputEvent InputEvent::MousePosition(Vector2 position) {
    InputEvent e;
    e.type = InputEventType::MousePosition;
    e.value = position;
    return e;
}

InputEvent InputEvent::MouseWheel(Vector2 delta) {
    InputEvent e;
    e.type = InputEventType::MouseWheel;
    e.value = delta;
    return e;
}

InputEvent InputEvent::FingerDown(int fingerId, Vector2 position) {
    InputEvent e;
    e.type = InputEventType::FingerDown;
    e.pointerId = fingerId;
    e.value = position;
    return e;
}

InputEvent InputEvent::FingerMove(int fingerId, Vector2 position) {
    // FingerDown already stores the finger and position, so only the type has to be replaced;
    // FingerUp does the same.
    InputEvent e = FingerDown(fingerId, position);
    e.type = InputEventType::FingerMove;
    return e;
}

InputEvent InputEvent::FingerUp(int fingerId, Vector2 position) {
    InputEvent e = FingerDown(fingerId, position);
    e.type = InputEventType::FingerUp;
    return e;
}

InputEvent InputEvent::Gamepad(lantern::GamepadAxis axis, float value) {
    InputEvent e;
    e.type = InputEventType::GamepadAxis;
    e.axis = axis;
    // The reading travels in x; y is fixed at 0 so that it cannot make two equal readings differ.
    e.value = {value, 0};
    return e;
}

InputEvent InputEvent::Typed(std::string text) {
    InputEvent e;
    e.type = InputEventType::Text;
    e.text = std::move(text);
    return e;
}

InputEvent InputEvent::Screen(Vector2 size) {
    InputEvent e;
    e.type = InputEventType::ScreenSize;
    e.value = size;
    return e;
}

std::string Describe(const InputEvent& e) {
    // The switch has no default, so that compilers which check enum switches can warn when a new
    // type lacks a case.
    switch (e.type) {
        case InputEventType::KeyDown:
            return fmt::format("key down {0}", KeyName(e.key));
        case InputEventType::KeyUp:
            return fmt::format("key up {0}", KeyName(e.key));
        case InputEventType::MouseMove:
            return fmt::format("mouse move {0} {1}", e.value.x, e.value.y);
        case InputEventType::MousePosition:
            return fmt::format("mouse to {0} {1}", e.value.x, e.value.y);
        case InputEventType::MouseWheel:
            // Only the vertical part is written: a wheel value of (2, -1) gives "scroll -1".
            return fmt::format("scroll {0}", e.value.y);
        case InputEventType::FingerDown:
            return fmt::format("pointer down {0} {1} {2}", e.pointerId, e.value.x, e.value.y);
        case InputEventType::FingerMove:
            return fmt::format("pointer move {0} {1} {2}", e.pointerId, e.value.x, e.value.y);
        case InputEventType::FingerUp:
            return fmt::format("pointer up {0} {1} {2}", e.pointerId, e.value.x, e.value.y);
        case InputEventType::GamepadAxis:
            return fmt::format("axis {0} {1}", GamepadAxisName(e.axis), e.value.x);
        case InputEventType::Text:
            return fmt::format("text {0}", e.text);
        case InputEventType::ScreenSize:
            return fmt::format("screen {0} {1}", e.value.x, e.value.y);
    }
    // Reached only when the type holds a value outside the enumeration.
    return "?";
}

}  // namespace lantern
