#pragma once
// The physics world (Bullet underneath): every enabled collider and rigid body of a World,
// the fixed step, the queries, and the trigger and collision reports.
//
// Add one to the World (World::AddSystem) before objects with colliders are enabled;
// components find it with World::GetSystem<PhysicsWorld>().
//
// One physics step (PhysicsStep, after every OnFixedUpdate):
//   1. Object poses, layers and collider changes are copied into the simulation.
//   2. The simulation advances by one fixed step.
//   3. Dynamic bodies write their poses back to their objects.
//   4. Reports are delivered, in this order: trigger exits, trigger enters, trigger stays,
//      collisions. Within each kind, pairs come in the order of their colliders' creation
//      (the older collider of a pair decides, then the younger). Each report goes to the
//      components of both sides: for each side, the collider's object, then (if different)
//      the object of the body it belongs to. Only active and enabled components are called.
//
// Triggers: a trigger collider reports every collider overlapping it on every step (enter on
// the first, stay on each, exit on the step after the last), when at least one of the two
// belongs to a rigid body (kinematic is enough) or is a character controller. A collider that
// leaves the world while inside a trigger (disabled, deactivated or destroyed) produces the
// exit at once, from its OnDisable, so both colliders are still alive during the call.
//
// Collisions: OnCollision comes once when two solid colliders start touching, when at least
// one of them belongs to a dynamic body; see Collision for the data.
//
// Queries see the objects' current poses: changes made since the last query or step are
// copied in first (World::ChangeCount tells whether there are any).

#include "engine/core/system.h"
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace lantern {

class Collider;
class DebugDraw;
class World;

namespace detail {
struct PhysicsState;
}

/// Counters of the simulation, for tests, benchmarks and the debug overlay.
struct PhysicsStats {
    int staticColliders = 0;  ///< Colliders without a body (triggers excluded).
    int bodies = 0;           ///< Rigid bodies, kinematic and dynamic.
    int triggers = 0;         ///< Trigger colliders.
    int controllers = 0;      ///< Character controllers.
    int awakeBodies = 0;      ///< Dynamic bodies not asleep.
    std::uint64_t steps = 0;  ///< Physics steps taken.
};

class PhysicsWorld final : public System {
public:
    /// Gravity of a new world, metres per second².
    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world this physics belongs to.
    World& GetWorld() const { return *m_world; }

    /// Acceleration of bodies that use gravity, metres per second².
    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    /// The layers rays hit when no mask is given: every layer except those named
    /// "Ignore Raycast".
    LayerMask DefaultRaycastLayers() const;

    // ---- queries ----
    // `direction` need not be unit length (a zero direction hits nothing); `maxDistance` is in
    // metres along it, Mathf::kInfinity for no limit. Hits report the collider, the point, the
    // surface normal facing the query and the distance. A box, sphere or capsule that a ray
    // starts inside is not hit; mesh triangles are hit from either side. A face right in front
    // of a ray's origin is hit however close it is (one the origin lies on: at distance 0).

    /// The nearest hit of a ray against the default layers, triggers included.
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = Mathf::kInfinity) const;
    /// The nearest hit of a ray against the layers of `mask`.
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance, const LayerMask& mask,
                                      QueryTriggers triggers = QueryTriggers::Include) const;
    /// Every collider a ray passes through, one hit each (its first), nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance, const LayerMask& mask,
                                       QueryTriggers triggers = QueryTriggers::Include) const;
    /// The first collider a sphere of `radius` meets when swept along a ray. Colliders the
    /// sphere overlaps where it starts are not hit.
    std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius,
                                         const Vector3& direction, float maxDistance,
                                         const LayerMask& mask,
                                         QueryTriggers triggers = QueryTriggers::Include) const;

    // Overlaps report every collider touching or inside the shape, in the order of the
    // colliders' creation. The buffer forms write at most results.size() colliders and return
    // how many they wrote.

    /// Colliders overlapping a sphere.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, const LayerMask& mask,
                                         QueryTriggers triggers = QueryTriggers::Include) const;
    int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                      const LayerMask& mask, QueryTriggers triggers = QueryTriggers::Include) const;
    /// Colliders overlapping a capsule whose half-sphere centres are `point0` and `point1`.
    std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1,
                                          float radius, const LayerMask& mask,
                                          QueryTriggers triggers = QueryTriggers::Include) const;
    int OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                       std::span<Collider*> results, const LayerMask& mask,
                       QueryTriggers triggers = QueryTriggers::Include) const;

    /// Copies object poses and collider changes into the simulation now (queries and steps do
    /// this on their own when anything changed).
    void SyncTransforms() const;

    /// Draws every collider's outline and the last step's contact points.
    void DrawDebug(DebugDraw& draw) const;

    PhysicsStats Stats() const;

    // ---- System ----
    void PhysicsStep(World& world, float step) override;

    /// Internal state shared by the module's sources.
    detail::PhysicsState& State() const { return *m_state; }

private:
    World* m_world;
    std::unique_ptr<detail::PhysicsState> m_state;
};

}  // namespace lantern
