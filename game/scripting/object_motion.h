#pragma once
// Components that move scene objects when wired operations or frames call them: a jump to a
// pose, a steady drift, copying another object's axes, and a push with a spin.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"

namespace lantern {
class RigidBody;
}

/// MoveToTarget sets the own object's world position and rotation (Euler degrees) at once.
class MoveObject : public lantern::Component {
    LANTERN_CLASS(MoveObject, lantern::Component)
public:
    lantern::Vector3 targetPosition;
    lantern::Vector3 targetRotation;

    void MoveToTarget();
};

/// While moving (Move(true)), the object drifts along `direction` (normalised; shorter than
/// 0.00001 counts as none) at `speed` units per second of game time.
class MovingObject : public lantern::Component {
    LANTERN_CLASS(MovingObject, lantern::Component)
public:
    lantern::Vector3 direction;
    float speed = 0;

    void Move(bool move);
    bool IsMove() const { return isMove; }
    void OnUpdate() override;

private:
    bool isMove = false;
};

/// Every frame, the own world position takes the target's coordinate on each axis whose
/// copyPosition flag is set; then the own world Euler angles do the same with copyRotation.
class CopyTransformTarget : public lantern::Component {
    LANTERN_CLASS(CopyTransformTarget, lantern::Component)
public:
    lantern::Ref<lantern::Transform> target;
    bool copyPositionX = true;
    bool copyPositionY = false;
    bool copyPositionZ = true;
    bool copyRotationX = false;
    bool copyRotationY = false;
    bool copyRotationZ = false;

    void OnUpdate() override;
};

/// StartAddForce gives the own rigid body an impulse of `direction` × `force` (N·s) and an
/// angular impulse of `directionRotate` × `forceRotate` (N·m·s).
class AddForce : public lantern::Component {
    LANTERN_CLASS(AddForce, lantern::Component)
public:
    float force = 10;
    lantern::Vector3 direction{0, 0, 1};
    float forceRotate = 1;
    lantern::Vector3 directionRotate{0, 1, 0};

    void OnStart() override;
    void StartAddForce();

private:
    lantern::Ref<lantern::RigidBody> rb;
};
