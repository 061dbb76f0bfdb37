#pragma once
// The on-screen movement stick: a finger on the joystick's area puts the stick under it (within
// the drag radius of the area's centre); the stick's offset is the movement input. Released, the
// stick returns to the centre exponentially.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/pointer_handlers.h"

namespace lantern {
class CanvasGroup;
class RectTransform;
class Transform;
struct PointerEventData;
}  // namespace lantern

namespace Ferrowin::PlayerControls {

/// Opacity of a touch control when idle and while a finger holds it, 0..1.
struct AlphaControll {
    LANTERN_STRUCT(AlphaControll, void)
    float idleAlpha = 0.5f;
    float pressedAlpha = 1;
};

/// On the joystick's UI object (its area, with a graphic to be hit and a canvas group); `stick`
/// is the movable knob, re-parented under this object at the first frame.
class FP_Joystick : public lantern::Component,
                    public lantern::PointerDownHandler,
                    public lantern::InitializePotentialDragHandler,
                    public lantern::DragHandler,
                    public lantern::PointerUpHandler {
    LANTERN_CLASS(FP_Joystick, lantern::Component)
public:
    lantern::Ref<lantern::RectTransform> stick;
    /// Rate of the return to the centre after release, per second.
    float returnRate = 15;
    /// Largest stick offset, canvas units: full deflection.
    float dragRadius = 65;
    AlphaControll colorAlpha;

    /// Finger down, with the coordinates.
    lantern::Event<FP_Joystick&, lantern::Vector2> OnStartJoystickMovement;
    /// Finger moved, with the coordinates.
    lantern::Event<FP_Joystick&, lantern::Vector2> OnJoystickMovement;
    /// Finger up, or the stick was reset.
    lantern::Event<FP_Joystick&> OnEndJoystickMovement;

    /// The stick's offset over the drag radius: x right, y up (forward); length at most 1.
    lantern::Vector2 Coordinates() const;
    lantern::Vector2 MoveInput() const { return Coordinates(); }
    /// A finger holds the stick.
    bool IsPressed() const { return pressed; }
    /// Shows the joystick and lets it take input (true), or hides it and lets fingers through.
    void Enable(bool enabled) { isEnabled = enabled; }
    /// Centres the stick at once and ends the movement.
    void ResetJoystickPosition();
    /// Turns `target` toward the stick's direction on the ground plane (x, 0, y), by the
    /// fraction frame time × `speed`; nothing while the stick is centred.
    void Rotate(float speed, lantern::Transform* target);

    void OnStart() override;
    void OnFixedUpdate() override;
    void OnPointerDown(lantern::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(lantern::PointerEventData& eventData) override;
    void OnDrag(lantern::PointerEventData& eventData) override;
    void OnPointerUp(lantern::PointerEventData& eventData) override;

private:
    lantern::Vector2 OffsetFrom(const lantern::PointerEventData& eventData);

    bool _returnHandle = false;
    bool pressed = false;
    bool isEnabled = true;
    lantern::Ref<lantern::RectTransform> _canvas;
    lantern::Vector3 globalStickPos;
    lantern::Vector2 stickOffset;
    lantern::Ref<lantern::CanvasGroup> canvasGroup;
};

}  // namespace Ferrowin::PlayerControls
