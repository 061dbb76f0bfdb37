#pragma once
// The record of one pointer (a mouse button or a finger) that UI handlers receive.
// The UI system owns one record per pointer and updates it in place between events; a handler
// may copy it (it is a plain value) but must not keep the reference past its call.

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace lantern {

class GameObject;
class Graphic;

/// One UI object under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;  ///< the graphic's object
    Ref<Graphic> graphic;
    int sortingOrder = 0;  ///< its canvas's order
    int depth = 0;         ///< its place in its canvas's draw order (higher on top)
    Vector2 screenPosition;

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

/// Which mouse button a record belongs to (fingers count as Left).
enum class PointerButton { Left, Right, Middle };

/// Pointer ids of the mouse buttons; fingers use 0, 1, ...
inline constexpr int kMouseLeftId = -1;
inline constexpr int kMouseRightId = -2;
inline constexpr int kMouseMiddleId = -3;

struct PointerEventData {
    /// -1 left, -2 right, -3 middle mouse button; 0, 1, ... fingers.
    int pointerId = kMouseLeftId;
    PointerButton button = PointerButton::Left;
    /// Screen pixels, origin bottom-left.
    Vector2 position;
    /// Movement since the previous event of this pointer, pixels.
    Vector2 delta;
    /// Where the press happened.
    Vector2 pressPosition;
    /// Wheel notches this frame (mouse only).
    Vector2 scrollDelta;

    /// The object the pointer is over (the deepest one entered).
    Ref<GameObject> pointerEnter;
    /// The object that took the press (a down or click handler), none after release.
    Ref<GameObject> pointerPress;
    /// The object first hit by the press, handler or not.
    Ref<GameObject> rawPointerPress;
    /// The object that took the previous press.
    Ref<GameObject> lastPress;
    /// The object being dragged (a drag handler found at the press).
    Ref<GameObject> pointerDrag;
    /// What lies under the pointer now, and what lay under it at the press.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// Objects the pointer has entered and not left, deepest first.
    std::vector<Ref<GameObject>> hovered;

    /// Whether the pointer is pressed.
    bool pressed = false;
    /// Whether a drag began (after moving the drag threshold from the press).
    bool dragging = false;
    /// False lets a drag begin at the first movement (sliders ask for that).
    bool useDragThreshold = true;
    /// Whether releasing over the pressed object clicks it.
    bool eligibleForClick = false;
    /// Real time of the last press (seconds) and the number of quick presses in a row.
    double clickTime = 0;
    int clickCount = 0;
    /// Real seconds the pointer has been held (0 when not pressed).
    float heldTime = 0;

    /// Marks the event as handled; cleared before every event delivered.
    void Use() { m_used = true; }
    bool IsUsed() const { return m_used; }
    void ResetUsed() { m_used = false; }

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }

private:
    bool m_used = false;
};

}  // namespace lantern
