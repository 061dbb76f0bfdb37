/*
 * Pointer events from the pad's own dispatcher and from the aiming events run through the same
 * three handlers, which pass them on and record the position of one tracked finger. OnUpdate then
 * turns the change of position since the last frame into a velocity, and LookInput scales that by
 * the sensitivity and the frame time. A _pointerId of -1 means that no finger is tracked.
 */
#include "game/player/fp_lookpad.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/runtime/app_services.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_event_dispatcher.h"
#include "game/player/aiming_events.h"

namespace Ferrowin::PlayerControls {

using lantern::PointerEventKind;

void FP_Lookpad::Bind(lantern::TypeBuilder<FP_Lookpad>& type) {
    using lantern::Access;
    type.Name("Ferrowin.PlayerControls.FP_Lookpad");
    type.Field("isPressed", &FP_Lookpad::isPressed, Access::Private);
    type.Field("_pointerId", &FP_Lookpad::_pointerId, Access::Private);
    type.Field("_heldTime", &FP_Lookpad::_heldTime, Access::Private);
    type.Field("Sensitivity", &FP_Lookpad::Sensitivity);
    type.Operation("ChangeSensitivity", &FP_Lookpad::ChangeSensitivity);
    type.Operation("RestartTouchpad", &FP_Lookpad::RestartTouchpad);
}

void FP_Lookpad::OnStart() {
    auto* dispatcher = GetComponent<lantern::PointerEventDispatcher>();
    if (!dispatcher) dispatcher = GetGameObject().AddComponent<lantern::PointerEventDispatcher>();
    eventTrigger = dispatcher;
    // The subscription ids are kept because these lambdas hold a bare this: Unsubscribe must
    // remove them before the component is gone.
    m_padSubscriptions[0] = dispatcher->AddListener(
        PointerEventKind::PointerDown, [this](lantern::PointerEventData& e) { OnPointerDown(e); });
    m_padSubscriptions[1] = dispatcher->AddListener(
        PointerEventKind::Drag, [this](lantern::PointerEventData& e) { OnDrag(e); });
    m_padSubscriptions[2] = dispatcher->AddListener(
        PointerEventKind::PointerUp, [this](lantern::PointerEventData& e) { OnPointerUp(e); });
    // The view turns from the finger's first pixel of movement.
    dispatcher->AddListener(PointerEventKind::InitializePotentialDrag,
                            [](lantern::PointerEventData& e) { e.useDragThreshold = false; });
    if (AimingEvents* aiming = AimingEvents::Current()) {
        // Kept so that Unsubscribe removes the handlers from the same object they were added to,
        // whatever Current returns by then.
        m_aiming = aiming;
        m_aimSubscriptions[0] = aiming->OnBeginAiming.Add(this, &FP_Lookpad::OnPointerDown);
        m_aimSubscriptions[1] = aiming->OnAiming.Add(this, &FP_Lookpad::OnDrag);
        m_aimSubscriptions[2] = aiming->OnEndAiming.Add(this, &FP_Lookpad::OnPointerUp);
    }
    canvasGroup = GetComponent<lantern::CanvasGroup>();
    if (lantern::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0;
}

void FP_Lookpad::OnDestroy() { Unsubscribe(); }

void FP_Lookpad::Unsubscribe() {
    // Clearing both references afterwards makes a second call do nothing.
    if (lantern::PointerEventDispatcher* dispatcher = eventTrigger.Get()) {
        dispatcher->RemoveListener(PointerEventKind::PointerDown, m_padSubscriptions[0]);
        dispatcher->RemoveListener(PointerEventKind::Drag, m_padSubscriptions[1]);
        dispatcher->RemoveListener(PointerEventKind::PointerUp, m_padSubscriptions[2]);
    }
    eventTrigger = nullptr;
    // The aiming object may be gone before the pad, and m_aiming is a plain pointer, so it is
    // checked before it is used.
    if (AimingEvents::IsLive(m_aiming)) {
        m_aiming->OnBeginAiming.Remove(m_aimSubscriptions[0]);
        m_aiming->OnAiming.Remove(m_aimSubscriptions[1]);
        m_aiming->OnEndAiming.Remove(m_aimSubscriptions[2]);
    }
    m_aiming = nullptr;
}

void FP_Lookpad::OnPointerDown(lantern::PointerEventData& eventData) {
    eventData.Use();
    OnPointerDownEvent.Raise(eventData);
    // The event above is raised for every finger, but a press while time is stopped or while
    // another finger is tracked does not start a look.
    if (GetWorld().GetTime().TimeScale() == 0 || _pointerId >= 0) return;
    _heldTime = 0;
    isPressed = true;
    _pointerId = eventData.pointerId;
    // Both positions start at the finger, so the press itself turns nothing: down at x 300 and
    // dragged to 310 counts as 10 pixels, not 310.
    prevDelta = dragInput = eventData.position;
}

void FP_Lookpad::OnDrag(lantern::PointerEventData& eventData) {
    eventData.Use();
    OnPointerEvent.Raise(eventData);
    if (GetWorld().GetTime().TimeScale() != 0 && eventData.pointerId == _pointerId)
        dragInput = eventData.position;
}

void FP_Lookpad::OnPointerUp(lantern::PointerEventData& eventData) {
    // Raised before the finger is forgotten, and for untracked fingers too; the time passed is the
    // tracked finger's in either case.
    OnPointerUpEvent.Raise(eventData, _heldTime);
    if (eventData.pointerId == _pointerId) RestartTouchpad();
}

void FP_Lookpad::OnUpdate() {
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    // Ten pixels in a 0.02 s frame give 500 pixels per second. A frame of zero length gives no
    // movement instead of a division by zero.
    touchInput = dt > 0 ? (dragInput - prevDelta) / dt : lantern::Vector2::Zero();
    prevDelta = dragInput;
    // Counts on with no finger down as well; OnPointerDown sets it back to 0.
    _heldTime += dt;
}

lantern::Vector2 FP_Lookpad::LookInput() const {
    // Multiplying by the frame time undoes the division in OnUpdate: 500 pixels per second ×
    // sensitivity 2 × 0.02 s is 20, twice the 10 pixels moved.
    return touchInput * Sensitivity * GetWorld().GetTime().UnscaledDeltaTime();
}

void FP_Lookpad::ChangeSensitivity(float value) {
    Sensitivity = value;
    if (auto* services = lantern::AppServices::Of(GetWorld()))
        services->Prefs().SetFloat("Sensitivity", value);
}

void FP_Lookpad::RestartTouchpad() {
    // Frees the pad for the next press, which OnPointerDown refuses while the id is 0 or more.
    _pointerId = -1;
    isPressed = false;
    touchInput = lantern::Vector2::Zero();
}

}  // namespace Ferrowin::PlayerControls
