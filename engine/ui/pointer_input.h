#pragma once
// Pointer dispatch: turns a frame's mouse and finger input into UI pointer notifications
// (pointer_handlers.h). Owned and run by the UI system.
//
// The frame's input events are walked in order. Mouse motion is gathered and handled before
// the next mouse button event and at the end of the frame; each finger's motion likewise before
// its next touch or release and at the end. So a press and a release in one frame both arrive,
// at the positions they happened at, and a frame with many motion events sends one drag.
//
// For each pointer:
//   move      the hovered chain is updated: exit for the objects left (deepest first), then
//             enter for the objects entered (deepest first); then, while pressed and moved,
//             begin drag once it is farther than the drag threshold from the press, and drag.
//             The mouse hovers even without moving (the UI may move under it), once per frame.
//   press     fingers first enter what they touch; the focus is dropped if the press is not on
//             the focused control; down goes to the nearest down handler; a drag handler found
//             now gets initialize drag.
//   release   up goes to the object that took the down; click if released over that same
//             object's click handler and no other object took the drag; drop if dragging; end
//             drag; fingers then exit everything.
// The three mouse buttons are separate pointers (-1 left, -2 right, -3 middle) at one position;
// the left one carries the hover. While the cursor is locked the mouse is off the UI.

#include <map>

#include "engine/math/vector2.h"
#include "engine/ui/pointer_event_data.h"

namespace lantern {

class GameObject;
class InputSystem;
class UiSystem;
class World;

class PointerInput {
public:
    /// Dispatches one frame's pointer input.
    void Process(World& world, InputSystem& input, UiSystem& ui);
    /// A pointer's record, or null.
    const PointerEventData* Find(int pointerId) const;

private:
    struct Pointer {
        PointerEventData data;
        double pressTime = 0;
        bool touch = false;
        bool movePending = false;
        Vector2 pendingPosition;
    };

    Pointer& Mouse(int pointerId);
    void MouseMove(UiSystem& ui);
    void FingerMove(Pointer& finger, UiSystem& ui);
    void Press(Pointer& pointer, UiSystem& ui);
    void Release(Pointer& pointer);
    void Drag(Pointer& pointer, UiSystem& ui);
    void EnterExit(PointerEventData& data, GameObject* target);

    std::map<int, Pointer> m_pointers;
    Vector2 m_mousePosition;  // as the UI sees it: off the screen while the cursor is locked
    Vector2 m_rawMouse;       // the input system's mouse position at the end of the last frame
    bool m_mouseKnown = false;
    double m_now = 0;
};

}  // namespace lantern
