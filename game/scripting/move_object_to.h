#pragma once
// Carries an object with a rigid body toward a target pose for two seconds of game time, with
// physics held off meanwhile; afterwards physics has it again, wherever it got to.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"

namespace lantern {
class GameObject;
}

class MoveObjectTo : public lantern::Component {
    LANTERN_CLASS(MoveObjectTo, lantern::Component)
public:
    lantern::Ref<lantern::GameObject> objectToMove;
    lantern::Vector3 targetPosition;
    /// Euler degrees.
    lantern::Vector3 targetRotation;
    /// Units per second.
    float moveSpeed = 5;
    /// Degrees per second.
    float rotationSpeed = 5;

    /// Logs "?", makes the body kinematic, and from this frame on each frame moves the object
    /// by at most moveSpeed × frame time toward the target and turns it by at most
    /// rotationSpeed × frame time degrees (never past it), logging "!"; once 2 s of game time
    /// have run out the body is dynamic again. Frozen while the time scale is 0.
    void MoveToTarget();

    /// How long each carry lasts, seconds of game time.
    static constexpr float kDuration = 2;

private:
    lantern::Routine Carry();
};
