#pragma once
// The result of a ray, a sphere cast or one element of an all-hits ray.

#include "engine/math/vector3.h"

namespace lantern {

class Collider;
class GameObject;
class RigidBody;
class Transform;

/// Whether trigger colliders take part in a query.
enum class QueryTriggers {
    Include,  ///< Triggers are hit and overlapped like solid colliders (the default).
    Ignore,   ///< Triggers are passed through.
};

/// One hit of a query. The collider pointer is valid until the end of the frame; keep a
/// Ref<Collider> to hold on to it longer.
struct RaycastHit {
    Collider* collider = nullptr;  ///< The collider hit; never null in a returned hit.
    Vector3 point;                 ///< World point of the hit (for a sphere cast: the contact).
    Vector3 normal;                ///< Unit surface normal at the hit, facing the query.
    float distance = 0;            ///< Metres travelled along the query's direction.

    /// The object holding the collider.
    GameObject& GetGameObject() const;
    /// That object's transform.
    Transform& GetTransform() const;
    /// The rigid body the collider belongs to, or null for a static collider.
    RigidBody* GetRigidBody() const;
};

}  // namespace lantern
