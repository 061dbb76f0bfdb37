/*
 * Turns a finger's drag of an on-screen knob into a vector no longer than 1. Pointer down and drag
 * place the knob under the finger, pull it back to dragRadius and raise events; release only sets
 * flags, and the physics step then eases the knob home. Coordinates reads the knob's anchored
 * position, so the vector fades during the return instead of dropping to zero at once. Placing the
 * knob depends on the canvas found at start.
 */
#include "game/player/fp_joystick.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace Ferrowin::PlayerControls {

void AlphaControll::Bind(lantern::TypeBuilder<AlphaControll>& type) {
    type.Name("Ferrowin.PlayerControls.AlphaControll");
    type.Field("idleAlpha", &AlphaControll::idleAlpha);
    type.Field("pressedAlpha", &AlphaControll::pressedAlpha);
}

void FP_Joystick::Bind(lantern::TypeBuilder<FP_Joystick>& type) {
    using lantern::Access;
    type.Name("Ferrowin.PlayerControls.FP_Joystick");
    type.Field("stick", &FP_Joystick::stick);
    type.Field("returnRate", &FP_Joystick::returnRate);
    type.Field("dragRadius", &FP_Joystick::dragRadius);
    type.Field("colorAlpha", &FP_Joystick::colorAlpha);
    type.Field("_returnHandle", &FP_Joystick::_returnHandle, Access::Private);
    type.Field("pressed", &FP_Joystick::pressed, Access::Private);
    type.Field("isEnabled", &FP_Joystick::isEnabled, Access::Private);
    type.Operation("Enable", &FP_Joystick::Enable);
    type.Operation("ResetJoystickPosition", &FP_Joystick::ResetJoystickPosition);
}

void FP_Joystick::OnStart() {
    canvasGroup = GetComponent<lantern::CanvasGroup>();
    // A knob placed off centre in the scene glides to the middle in the first physics steps.
    _returnHandle = true;
    if (auto* own = GetComponent<lantern::RectTransform>()) own->SetPivot({0.5f, 0.5f});
    if (lantern::RectTransform* knob = stick.Get()) {
        // Under the joystick, centred on its middle, where it stands now.
        lantern::Transform& t = knob->GetTransform();
        // Read before the re-parenting and written back last, because the new anchors and pivot
        // can shift the knob. With both centred, anchored position zero is the joystick's middle,
        // from which the radius and Coordinates are measured.
        const lantern::Vector3 world = t.Position();
        t.SetParent(&GetTransform(), true);
        knob->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        knob->SetPivot({0.5f, 0.5f});
        t.SetPosition(world);
    }
    _canvas = nullptr;
    // Takes the nearest canvas, starting with this object. If there is none, _canvas stays null
    // and the pointer no longer moves the knob.
    for (lantern::Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (auto* canvas = t->GetGameObject().GetComponent<lantern::Canvas>()) {
            _canvas = canvas->Rect();
            break;
        }
    }
}

lantern::Vector2 FP_Joystick::OffsetFrom(const lantern::PointerEventData& eventData) {
    lantern::RectTransform* knob = stick.Get();
    if (!knob) return lantern::Vector2::Zero();
    if (lantern::RectTransform* canvas = _canvas.Get()) {
        // When the point can't be projected the knob stays put, and its present offset is
        // returned.
        if (lantern::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                *canvas, eventData.position, globalStickPos)) {
            knob->GetTransform().SetPosition(globalStickPos);
        }
    }
    lantern::Vector2 p = knob->AnchoredPosition();
    // Shortens the offset but keeps its direction: with a radius of 50, (60, 80) has length 100
    // and becomes (30, 40).
    if (p.Magnitude() > dragRadius) {
        p = p.Normalized() * dragRadius;
        knob->SetAnchoredPosition(p);
    }
    return p;
}

void FP_Joystick::OnPointerDown(lantern::PointerEventData& eventData) {
    _returnHandle = false;
    pressed = true;
    stickOffset = OffsetFrom(eventData);
    if (stick) stick->SetAnchoredPosition(stickOffset);
    // Raised after the knob has moved, because Coordinates reads the knob and would otherwise
    // report the old place.
    OnStartJoystickMovement.Raise(*this, Coordinates());
}

void FP_Joystick::OnInitializePotentialDrag(lantern::PointerEventData& eventData) {
    // The stick follows the finger from its first movement.
    eventData.useDragThreshold = false;
}

void FP_Joystick::OnDrag(lantern::PointerEventData& eventData) {
    stickOffset = OffsetFrom(eventData);
    if (stick) stick->SetAnchoredPosition(stickOffset);
    OnJoystickMovement.Raise(*this, Coordinates());
}

// The knob is still off centre when listeners hear this, so Coordinates can be non-zero for some
// steps afterwards.
void FP_Joystick::OnPointerUp(lantern::PointerEventData&) {
    _returnHandle = true;
    pressed = false;
    OnEndJoystickMovement.Raise(*this);
}

lantern::Vector2 FP_Joystick::Coordinates() const {
    lantern::RectTransform* knob = stick.Get();
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones,
    // before the division.
    if (!knob || !(dragRadius > 0)) return lantern::Vector2::Zero();
    const lantern::Vector2 p = knob->AnchoredPosition();
    const float length = p.Magnitude();
    // With a radius of 50, (30, 0) gives (0.6, 0). At the rim or beyond, normalizing keeps the
    // length at 1.
    if (length < dragRadius) return p / dragRadius;
    return p.Normalized();
}

void FP_Joystick::OnFixedUpdate() {
    if (lantern::RectTransform* knob = stick.Get(); knob && _returnHandle) {
        lantern::Vector2 p = knob->AnchoredPosition();
        if (p.Magnitude() > std::numeric_limits<float>::denorm_min()) {
            const float step = GetWorld().GetTime().FixedDeltaTime();
            // Removes a share of what is left: a rate of 10 and a step of 0.02 s take a fifth, so
            // 50 goes to 40, then 32. The clamp stops a large rate from throwing the knob past the
            // middle.
            p -= p * std::clamp(returnRate * step, 0.0f, 1.0f);
            knob->SetAnchoredPosition(p);
        } else {
            _returnHandle = false;
        }
    }
    // Applied in the physics step, so a change of isEnabled or pressed shows at the next one.
    // Disabled, the group is invisible and lets touches through.
    if (lantern::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha =
            isEnabled ? (pressed ? colorAlpha.pressedAlpha : colorAlpha.idleAlpha) : 0.0f;
        group->blocksRaycasts = isEnabled;
        group->interactable = isEnabled;
    }
}

// Jumps to the middle without easing, and raises the end event even if no drag was under way.
void FP_Joystick::ResetJoystickPosition() {
    _returnHandle = true;
    pressed = false;
    if (stick) stick->SetAnchoredPosition(lantern::Vector2::Zero());
    OnEndJoystickMovement.Raise(*this);
}

void FP_Joystick::Rotate(float speed, lantern::Transform* target) {
    const lantern::Vector2 c = Coordinates();
    // A centred stick gives no direction to look in, so the target keeps its rotation.
    if (!target || c.SqrMagnitude() < 1e-10f) return;
    const lantern::Quaternion look = lantern::Quaternion::LookRotation({c.x, 0.0f, c.y});
    // The share of the remaining turn made by this call: 0.02 s at speed 5 gives a tenth. Stick x
    // and y map to world x and z.
    const float t = GetWorld().GetTime().DeltaTime() * speed;
    target->SetRotation(lantern::Quaternion::Slerp(target->Rotation(), look, t));
}

}  // namespace Ferrowin::PlayerControls
