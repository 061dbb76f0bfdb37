#pragma once
// The look pad: an invisible area of the touch controls. One finger at a time is tracked; its
// movement turns the view. Every finger's down, drag and up is raised as an event, and the
// pointer-up event (with the time the finger was held) is how a tap reaches interaction picking.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace lantern {
class CanvasGroup;
class PointerEventDispatcher;
struct PointerEventData;
}  // namespace lantern

namespace Ferrowin::PlayerControls {

class AimingEvents;

/// On a UI object with a graphic to be hit (full screen or part of it) and a canvas group; takes
/// its pointer events through the object's pointer-event dispatcher (one is added if there is
/// none) and from the inventory bar's aiming events (AimingEvents::Current at the first frame).
class FP_Lookpad : public lantern::Component {
    LANTERN_CLASS(FP_Lookpad, lantern::Component)
public:
    /// Any finger down on the pad.
    lantern::Event<lantern::PointerEventData&> OnPointerDownEvent;
    /// Any finger dragged on the pad.
    lantern::Event<lantern::PointerEventData&> OnPointerEvent;
    /// Any finger up, with the tracked finger's held time in unscaled seconds.
    lantern::Event<lantern::PointerEventData&, float> OnPointerUpEvent;

    /// Look sensitivity of the pad.
    float Sensitivity = 2;

    /// A finger is tracked.
    bool IsPressed() const { return isPressed; }
    /// The tracked finger's movement this frame, pixels × Sensitivity.
    lantern::Vector2 LookInput() const;
    /// The tracked finger's velocity, pixels per second.
    lantern::Vector2 TouchInput() const { return touchInput; }
    /// Sets Sensitivity and stores it as the preference "Sensitivity".
    void ChangeSensitivity(float value);
    /// Forgets the tracked finger.
    void RestartTouchpad();

    // The pad's handlers, also called by the aiming events.
    void OnPointerDown(lantern::PointerEventData& eventData);
    void OnDrag(lantern::PointerEventData& eventData);
    void OnPointerUp(lantern::PointerEventData& eventData);

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    friend class AimingEvents;
    void Unsubscribe();

    lantern::Vector2 touchInput;
    lantern::Vector2 prevDelta;
    lantern::Vector2 dragInput;
    bool isPressed = false;
    lantern::Ref<lantern::PointerEventDispatcher> eventTrigger;
    lantern::Ref<lantern::CanvasGroup> canvasGroup;
    int _pointerId = -1;
    float _heldTime = 0;
    AimingEvents* m_aiming = nullptr;
    std::uint64_t m_padSubscriptions[3] = {0, 0, 0};
    std::uint64_t m_aimSubscriptions[3] = {0, 0, 0};
};

}  // namespace Ferrowin::PlayerControls
