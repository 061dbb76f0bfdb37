#pragma once
// Collision reports, delivered to OnCollision after the physics step in which two solid
// colliders started touching.

#include "engine/math/vector3.h"

#include <vector>

namespace lantern {

class Collider;
class GameObject;
class RigidBody;

/// One contact point of a collision, as seen by the receiving side.
struct ContactPoint {
    Vector3 point;         ///< World point, midway between the two surfaces.
    Vector3 normal;        ///< Unit normal pointing from the other collider into this one.
    float separation = 0;  ///< Distance between the surfaces; negative when overlapping.
    float impulse = 0;     ///< Impulse along the normal at this point, N·s (>= 0).
    Collider* thisCollider = nullptr;   ///< The receiving side's collider.
    Collider* otherCollider = nullptr;  ///< The other side's collider.
};

/// A collision as seen by one side. Every pointer is valid only during the OnCollision call.
///
/// Sign conventions (both follow the other body's motion into this one): `relativeVelocity` is
/// the other body's velocity minus this one's, as they were before the step; `impulse` is the
/// total impulse this side received, along the contact normals. A ball thrown at a crate gives
/// the crate a relativeVelocity along the ball's flight and an impulse pushing it the same way.
struct Collision {
    Collider* collider = nullptr;        ///< The other collider.
    RigidBody* rigidBody = nullptr;      ///< The other collider's body; null when it is static.
    GameObject* gameObject = nullptr;    ///< The other collider's object.
    Collider* thisCollider = nullptr;    ///< This side's collider.
    Vector3 relativeVelocity;            ///< Other minus this, metres per second, before the step.
    Vector3 impulse;                     ///< Total impulse this side received, N·s.
    std::vector<ContactPoint> contacts;  ///< At least one; the deepest first.
};

}  // namespace lantern
