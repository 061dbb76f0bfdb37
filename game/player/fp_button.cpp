/*
 * Turns pointer events on a UI object into button state that other code polls. The event handlers
 * only record the finger's position and the pressed and toggle states; OnUpdate then derives the
 * velocity from the last two recorded positions, sets the opacity and moves a Dynamic button.
 * Press and release flags are raised for one frame by the Pulse routine. OnStart must run first,
 * since it finds the components, notes the resting position and subscribes the handlers.
 */
#include "game/player/fp_button.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_event_dispatcher.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace Ferrowin::PlayerControls {

using lantern::PointerEventKind;

void FP_Button::Bind(lantern::TypeBuilder<FP_Button>& type) {
    using lantern::Access;
    type.Name("Ferrowin.PlayerControls.FP_Button");
    type.Field("myCanvas", &FP_Button::myCanvas);
    type.Field("defaultAlpha", &FP_Button::defaultAlpha);
    type.Field("activeAlpha", &FP_Button::activeAlpha);
    type.Field("Interactable", &FP_Button::Interactable);
    type.Field("Dynamic", &FP_Button::Dynamic);
    type.Field("isPressed", &FP_Button::isPressed, Access::Private);
    type.Field("toggle", &FP_Button::toggle, Access::Private);
}

void FP_Button::OnStart() {
    canvasGroup = GetComponent<lantern::CanvasGroup>();
    if (lantern::CanvasGroup* group = canvasGroup.Get()) group->alpha = defaultAlpha;
    rect = GetComponent<lantern::RectTransform>();
    if (rect) defaultPos = rect->AnchoredPosition();
    auto* dispatcher = GetComponent<lantern::PointerEventDispatcher>();
    if (!dispatcher) dispatcher = GetGameObject().AddComponent<lantern::PointerEventDispatcher>();
    eventTrigger = dispatcher;
    m_subscriptions[0] = dispatcher->AddListener(
        PointerEventKind::PointerDown, [this](lantern::PointerEventData& e) { HandleDown(e); });
    m_subscriptions[1] = dispatcher->AddListener(
        PointerEventKind::Drag, [this](lantern::PointerEventData& e) { HandleDrag(e); });
    m_subscriptions[2] = dispatcher->AddListener(
        PointerEventKind::PointerUp, [this](lantern::PointerEventData& e) { HandleUp(e); });
    // A held button reports the finger's movement from its first pixel.
    dispatcher->AddListener(PointerEventKind::InitializePotentialDrag,
                            [](lantern::PointerEventData& e) { e.useDragThreshold = false; });
}

// The three handlers removed here capture `this`, so they must not outlive the button on a
// dispatcher that stays. The drag-threshold listener captures nothing and can remain. The
// reference is empty if the dispatcher is already gone.
void FP_Button::OnDestroy() {
    if (lantern::PointerEventDispatcher* dispatcher = eventTrigger.Get()) {
        dispatcher->RemoveListener(PointerEventKind::PointerDown, m_subscriptions[0]);
        dispatcher->RemoveListener(PointerEventKind::Drag, m_subscriptions[1]);
        dispatcher->RemoveListener(PointerEventKind::PointerUp, m_subscriptions[2]);
    }
}

// Takes a pointer to the member flag so that one routine serves both `clicked` and `released`.
lantern::Routine FP_Button::Pulse(bool FP_Button::*flag) {
    this->*flag = true;
    co_await lantern::NextFrame();
    this->*flag = false;
}

void FP_Button::HandleDown(lantern::PointerEventData& eventData) {
    eventData.Use();
    isPressed = true;
    toggle = !toggle;
    // Both positions start at the touch point; otherwise the first frame would measure the jump
    // from where the last touch ended as finger velocity.
    prevDelta = dragInput = eventData.position;
    StartRoutine(Pulse(&FP_Button::clicked));
}

void FP_Button::HandleDrag(lantern::PointerEventData& eventData) {
    eventData.Use();
    dragInput = eventData.position;
}

void FP_Button::HandleUp(lantern::PointerEventData&) {
    isPressed = false;
    touchInput = lantern::Vector2::Zero();
    StartRoutine(Pulse(&FP_Button::released));
}

lantern::Vector2 FP_Button::MoveInput() const {
    // Undoes the division by frame time in OnUpdate: 12 pixels in a 0.02 s frame is stored as 600
    // pixels per second and comes back here as 12.
    return touchInput * GetWorld().GetTime().DeltaTime();
}

void FP_Button::OnUpdate() {
    const float dt = GetWorld().GetTime().DeltaTime();
    // A paused frame (no scaled time) measures no movement.
    touchInput = dt > 0 ? (dragInput - prevDelta) / dt : lantern::Vector2::Zero();
    // Moved on in paused frames too, so a drag made during a pause is dropped and does not show up
    // as one large jump when time resumes.
    prevDelta = dragInput;
    if (lantern::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = isPressed && Interactable ? activeAlpha : defaultAlpha;
    }
    lantern::RectTransform* own = rect.Get();
    if (!Dynamic || !own) return;
    if (isPressed) {
        lantern::Canvas* canvas = myCanvas.Get();
        lantern::RectTransform* canvasRect = canvas ? canvas->Rect() : nullptr;
        // The finger's screen point is converted to the canvas's local plane and from there to a
        // world position. If there is no canvas or the conversion fails, the button stays where it
        // was.
        if (canvasRect && lantern::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                              *canvasRect, dragInput, targetPos)) {
            own->GetTransform().SetPosition(
                canvasRect->GetTransform().TransformPoint({targetPos.x, targetPos.y, 0}));
        }
    } else {
        own->SetAnchoredPosition(defaultPos);
    }
}

}  // namespace Ferrowin::PlayerControls
