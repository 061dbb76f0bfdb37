/*
 * Moves an object toward a pose in a routine that advances once per frame. MoveToTarget checks
 * that there is an object and starts Carry, which switches the rigid body to kinematic, steps the
 * transform, and hands the body back when its time is up. The time limit ends the carry, not the
 * arrival, so a slow speed can leave the object short of the target.
 */
#include "game/scripting/move_object_to.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigid_body.h"

void MoveObjectTo::Bind(lantern::TypeBuilder<MoveObjectTo>& type) {
    type.Name("MoveObjectTo");
    type.Field("objectToMove", &MoveObjectTo::objectToMove);
    type.Field("targetPosition", &MoveObjectTo::targetPosition);
    type.Field("targetRotation", &MoveObjectTo::targetRotation);
    type.Field("moveSpeed", &MoveObjectTo::moveSpeed);
    type.Field("rotationSpeed", &MoveObjectTo::rotationSpeed);
    type.Operation("MoveToTarget", &MoveObjectTo::MoveToTarget);
}

void MoveObjectTo::MoveToTarget() {
    if (!objectToMove) {
        lantern::Log::Error("[MoveObjectTo.MoveToTarget] '{0}' has no objectToMove",
                            GetGameObject().Name());
        return;
    }
    StartRoutine(Carry());
}

lantern::Routine MoveObjectTo::Carry() {
    lantern::Log::Info("?");
    lantern::GameObject* moved = objectToMove.Get();
    lantern::RigidBody* body = moved->GetComponent<lantern::RigidBody>();
    if (body) body->SetKinematic(true);
    // Converted once, so a later change to targetRotation does not affect this carry, whereas
    // targetPosition and both speeds are read again each frame.
    const lantern::Quaternion turned = lantern::Quaternion::Euler(targetRotation);
    float remaining = kDuration;
    const lantern::Time& time = GetWorld().GetTime();
    for (;;) {
        // The object may be destroyed while carried: its handle then reads as none.
        moved = objectToMove.Get();
        if (!moved) co_return;
        lantern::Transform& t = moved->GetTransform();
        const float dt = time.DeltaTime();
        t.SetPosition(lantern::Vector3::MoveTowards(t.Position(), targetPosition, moveSpeed * dt));
        t.SetRotation(lantern::Quaternion::RotateTowards(t.Rotation(), turned, rotationSpeed * dt));
        lantern::Log::Info("!");
        remaining -= dt;
        // The step comes before this test, and exactly 0 does not end the carry. With frames of
        // 0.5 s, the remaining time runs 1.5, 1, 0.5, 0, -0.5, which makes five steps.
        if (remaining < 0) {
            // Fetched again, since the body found at the start may have been removed during the
            // frames in between.
            if (auto* again = moved->GetComponent<lantern::RigidBody>()) again->SetKinematic(false);
            co_return;
        }
        co_await lantern::NextFrame();
    }
}
