#pragma once
// An on-screen button of the touch controls: held, toggled with every press, one-frame press and
// release flags, the finger's velocity while held, and optionally following the finger.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace lantern {
class Canvas;
class CanvasGroup;
class PointerEventDispatcher;
class RectTransform;
struct PointerEventData;
}  // namespace lantern

namespace Ferrowin::PlayerControls {

/// On a button's UI object (a graphic to be hit and a canvas group); takes its pointer events
/// through the object's pointer-event dispatcher (one is added if there is none).
class FP_Button : public lantern::Component {
    LANTERN_CLASS(FP_Button, lantern::Component)
public:
    /// The enclosing canvas, for following the finger.
    lantern::Ref<lantern::Canvas> myCanvas;
    /// Opacity when not pressed, and while pressed, 0..1.
    float defaultAlpha = 0.5f;
    float activeAlpha = 1;
    /// False: the button does not brighten while pressed (it still works).
    bool Interactable = true;
    /// The button follows the finger while pressed and goes back to its place after.
    bool Dynamic = false;

    bool IsPressed() const { return isPressed; }
    /// Flips with every press.
    bool Toggle() const { return toggle; }
    /// True in the frame of a press (until the next frame's routines).
    bool OnPress() const { return clicked; }
    /// True in the frame of a release.
    bool OnRelease() const { return released; }
    /// The finger's movement this frame, pixels (velocity × scaled frame time).
    lantern::Vector2 MoveInput() const;
    /// The finger's velocity, pixels per second (zero once released).
    lantern::Vector2 TouchInput() const { return touchInput; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void HandleDown(lantern::PointerEventData& eventData);
    void HandleDrag(lantern::PointerEventData& eventData);
    void HandleUp(lantern::PointerEventData& eventData);
    lantern::Routine Pulse(bool FP_Button::*flag);

    bool isPressed = false;
    bool toggle = false;
    bool clicked = false;
    bool released = false;
    lantern::Ref<lantern::CanvasGroup> canvasGroup;
    lantern::Ref<lantern::PointerEventDispatcher> eventTrigger;
    lantern::Vector2 touchInput;
    lantern::Vector2 prevDelta;
    lantern::Vector2 dragInput;
    lantern::Vector2 defaultPos;
    lantern::Vector2 targetPos;
    lantern::Ref<lantern::RectTransform> rect;
    std::uint64_t m_subscriptions[3] = {0, 0, 0};
};

}  // namespace Ferrowin::PlayerControls
