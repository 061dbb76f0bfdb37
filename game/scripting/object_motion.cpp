/*
 * Moves objects in four ways: three through the transform, and the push through physics.
 * MoveObject and AddForce act once per call of their operation, while MovingObject and
 * CopyTransformTarget work again at each OnUpdate. Move only flips a flag that the next update
 * reads, and copying goes on for as long as the target resolves.
 */
#include "game/scripting/object_motion.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"

void MoveObject::Bind(lantern::TypeBuilder<MoveObject>& type) {
    type.Name("MoveObject");
    type.Field("targetPosition", &MoveObject::targetPosition);
    type.Field("targetRotation", &MoveObject::targetRotation);
    type.Operation("MoveToTarget", &MoveObject::MoveToTarget);
}

void MoveObject::MoveToTarget() {
    GetTransform().SetPositionAndRotation(targetPosition,
                                          lantern::Quaternion::Euler(targetRotation));
}

void MovingObject::Bind(lantern::TypeBuilder<MovingObject>& type) {
    using lantern::Access;
    type.Name("MovingObject");
    type.Field("direction", &MovingObject::direction);
    type.Field("speed", &MovingObject::speed);
    type.Field("isMove", &MovingObject::isMove, Access::Private);
    type.Operation("Move", &MovingObject::Move);
}

void MovingObject::Move(bool move) { isMove = move; }

void MovingObject::OnUpdate() {
    if (!isMove) return;
    // Normalising makes the length of `direction` irrelevant: (3, 0, 4) becomes (0.6, 0, 0.8), so
    // speed 2 over a 0.5 s frame moves the object by (0.6, 0, 0.8). The length test keeps a
    // near-zero vector from being divided by its own tiny length.
    const lantern::Vector3 way =
        direction.Magnitude() < 0.00001f ? lantern::Vector3::Zero() : direction.Normalized();
    GetTransform().Translate(way * (speed * GetWorld().GetTime().DeltaTime()));
}

void CopyTransformTarget::Bind(lantern::TypeBuilder<CopyTransformTarget>& type) {
    type.Name("CopyTransformTarget");
    type.Field("target", &CopyTransformTarget::target);
    type.Field("copyPositionX", &CopyTransformTarget::copyPositionX);
    type.Field("copyPositionY", &CopyTransformTarget::copyPositionY);
    type.Field("copyPositionZ", &CopyTransformTarget::copyPositionZ);
    type.Field("copyRotationX", &CopyTransformTarget::copyRotationX);
    type.Field("copyRotationY", &CopyTransformTarget::copyRotationY);
    type.Field("copyRotationZ", &CopyTransformTarget::copyRotationZ);
}

void CopyTransformTarget::OnUpdate() {
    const lantern::Transform* followed = target.Get();
    if (!followed) return;
    lantern::Transform& own = GetTransform();
    const lantern::Vector3 at = followed->Position();
    // Starts from the own position, so an axis without its flag is written back unchanged.
    lantern::Vector3 position = own.Position();
    if (copyPositionX) position.x = at.x;
    if (copyPositionY) position.y = at.y;
    if (copyPositionZ) position.z = at.z;
    own.SetPosition(position);
    // With no rotation flag set the rotation is left alone, which spares it a needless trip
    // through Euler angles and back.
    if (copyRotationX || copyRotationY || copyRotationZ) {
        const lantern::Vector3 turned = followed->EulerAngles();
        lantern::Vector3 angles = own.EulerAngles();
        if (copyRotationX) angles.x = turned.x;
        if (copyRotationY) angles.y = turned.y;
        if (copyRotationZ) angles.z = turned.z;
        own.SetEulerAngles(angles);
    }
}

void AddForce::Bind(lantern::TypeBuilder<AddForce>& type) {
    using lantern::Access;
    type.Name("AddForce");
    type.Field("rb", &AddForce::rb, Access::Private);
    type.Field("force", &AddForce::force);
    type.Field("direction", &AddForce::direction);
    type.Field("forceRotate", &AddForce::forceRotate);
    type.Field("directionRotate", &AddForce::directionRotate);
    type.Operation("StartAddForce", &AddForce::StartAddForce);
}

// Replaces whatever the bound field `rb` held. The lookup happens once, so a body added to the
// object later is not picked up.
void AddForce::OnStart() { rb = GetComponent<lantern::RigidBody>(); }

void AddForce::StartAddForce() {
    lantern::RigidBody* body = rb.Get();
    if (!body) return;
    // Neither direction is normalised, so its length scales the push: (0, 0, 2) with force 10
    // gives an impulse of 20. Impulses do not depend on the frame time, and repeated calls add up.
    body->AddForce(direction * force, lantern::ForceMode::Impulse);
    body->AddTorque(directionRotate * forceRotate, lantern::ForceMode::Impulse);
}
