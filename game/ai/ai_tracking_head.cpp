/*
 * Bends the head bone away from its animated pose once per frame. The late update reads the bone,
 * builds an aiming rotation from the stored `_lastTarget`, caps it and writes a blend back. Weight
 * and stored position carry over between frames, so the head eases in and out. Without a bone or
 * sight reference the step is skipped, weight included.
 */
#include "game/ai/ai_tracking_head.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "game/ai/ai_field_of_view.h"

void AITrackingHead::Bind(lantern::TypeBuilder<AITrackingHead>& type) {
    using lantern::Access;
    type.Name("AITrackingHead");
    type.Field("_scriptAIFieldOfView", &AITrackingHead::_scriptAIFieldOfView, Access::Private);
    type.Field("_target", &AITrackingHead::_target, Access::Private);
    type.Field("_headTransform", &AITrackingHead::_headTransform, Access::Private);
    type.Field("_maxHeadTurnAngle", &AITrackingHead::_maxHeadTurnAngle, Access::Private);
    type.Field("_lookLerp", &AITrackingHead::_lookLerp, Access::Private);
    type.Field("_lookWeight", &AITrackingHead::_lookWeight, Access::Private);
    type.Field("_currentWeight", &AITrackingHead::_currentWeight, Access::Private);
    type.Field("_lastTarget", &AITrackingHead::_lastTarget, Access::Private);
}

void AITrackingHead::OnLateUpdate() {
    using lantern::Quaternion;
    using lantern::Vector3;
    lantern::Transform* headBone = _headTransform.Get();
    const AIFieldOfView* sight = _scriptAIFieldOfView.Get();
    if (!headBone || !sight) return;
    const bool seen = sight->lookAtDetected;
    const Quaternion current = headBone->Rotation();
    const Vector3 forward = headBone->Forward();
    // Uses the position stored by an earlier frame; `_lastTarget` is refreshed only at the end.
    const Vector3 dir = (_lastTarget - headBone->Position()).Normalized();
    Quaternion goal = Quaternion::LookRotation(dir, Vector3::Up());
    // With a limit of 75, a target 120 degrees off gives a goal 75 degrees from `forward`. The
    // axis is in world space, hence the turn multiplies from the left.
    if (Vector3::Angle(dir, forward) > _maxHeadTurnAngle)
        goal = Quaternion::AngleAxis(_maxHeadTurnAngle, Vector3::Cross(forward, dir)) * current;
    const Quaternion look = Quaternion::Slerp(current, goal, _lookWeight);
    const float dt = GetWorld().GetTime().DeltaTime();
    // At the default rate of 2 a full fade takes half a second.
    _currentWeight = std::clamp(_currentWeight + (seen ? dt : -dt) * _lookLerp, 0.0f, 1.0f);
    headBone->SetRotation(Quaternion::Slerp(current, look, _currentWeight));
    if (seen) {
        if (const lantern::Transform* target = _target.Get()) _lastTarget = target->Position();
    }
}
