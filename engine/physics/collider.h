#pragma once
// Colliders: the shapes physics sees. A collider on an object with no rigid body above it is
// static; under a rigid body (on the body's object or a descendant) it moves with the body.
// A trigger collider reports overlaps (OnTriggerEnter/Stay/Exit) instead of blocking.
//
// A collider takes part while it is enabled and its object is active; it follows its object's
// pose and scale (changes are picked up before the next query or step).

#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/physics/bounds.h"

#include <cstdint>
#include <vector>

namespace lantern {

class PhysicsWorld;
class RigidBody;

namespace detail {
struct ColliderRecord;
struct PhysicsState;
}  // namespace detail

/// The geometry of a collider in its object's local space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;                         ///< Shape centre.
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  ///< Box half sizes.
    float radius = 0.5f;                    ///< Sphere and capsule radius.
    float height = 2.0f;                    ///< Capsule length, end to end (>= 2 × radius).
    int axis = 1;                           ///< Capsule axis: 0 = X, 1 = Y, 2 = Z.
    const std::vector<Vector3>* vertices = nullptr;  ///< Mesh vertices.
    const std::vector<int>* triangles = nullptr;     ///< Mesh triangles: three indices each.
};

/// Base of every collider.
class Collider : public Component {
    LANTERN_CLASS(Collider, Component)
public:
    Collider() = default;
    ~Collider() override;

    /// Centre of the shape in the object's local space, metres (scaled with the object).
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    /// A trigger reports overlaps and blocks nothing.
    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);

    /// The rigid body this collider moves with (the nearest on its object or an ancestor),
    /// or null for a static collider.
    RigidBody* AttachedRigidBody() const;
    /// World-space bounds of the shape.
    Bounds GetBounds() const;
    /// The shape in local space; see ColliderShape.
    virtual ColliderShape Shape() const = 0;

    /// Appends the shape as world-space triangles (three indices each, into `vertices`, with
    /// the offset of what was there before). Seen from outside, a face's corners run
    /// clockwise, so Cross(b - a, c - a) points out of the shape. Spheres and capsules are
    /// tessellated coarsely. Used by the navigation bake.
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Subclasses call this when their geometry changed at run time.
    void ShapeChanged();
    /// The physics world while registered, else null.
    PhysicsWorld* Physics() const { return m_physics; }

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsState;
    Vector3 m_center;
    bool m_isTrigger = false;
    PhysicsWorld* m_physics = nullptr;           // set while registered
    detail::ColliderRecord* m_record = nullptr;  // owned by m_physics
};

}  // namespace lantern
