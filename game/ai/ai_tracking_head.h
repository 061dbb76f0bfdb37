#pragma once
// Turns the pursuer's head toward the player while he is in sight.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace lantern {
class Transform;
}
class AIFieldOfView;

/// After all frame ticks (so it overrides the animated pose of the head bone), blends the head
/// toward the last place the player was seen: the look goal is `_lookWeight` of the way to a
/// rotation aiming there, limited to `_maxHeadTurnAngle` degrees from the animated direction;
/// the blend weight rises at `_lookLerp` per second while the player is seen (by sight, not the
/// close sense) and falls at the same rate when he is lost, the head still aiming at the last
/// place seen while it eases back.
class AITrackingHead : public lantern::Component {
    LANTERN_CLASS(AITrackingHead, lantern::Component)
public:
    void OnLateUpdate() override;

    float CurrentWeight() const { return _currentWeight; }
    const lantern::Vector3& LastTarget() const { return _lastTarget; }

private:
    lantern::Ref<AIFieldOfView> _scriptAIFieldOfView;
    lantern::Ref<lantern::Transform> _target;
    lantern::Ref<lantern::Transform> _headTransform;
    float _maxHeadTurnAngle = 75;
    float _lookLerp = 2;
    float _lookWeight = 1;
    float _currentWeight = 0;
    lantern::Vector3 _lastTarget;
};
