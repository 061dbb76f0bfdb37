// The physics world's queries: rays, sphere casts, overlaps, and the sweeps of the capsule
// mover. Every query syncs first, then filters by layer and trigger flag per collider (a body's
// compound may carry colliders of several layers).

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace lantern {
namespace detail {

/// Metres a ray starts behind its origin (see Raycast), and the fraction of a ray of `total`
/// metres (lead-in included) before which hits lie behind the origin (a surface up to 1 mm
/// behind counts as met at the origin).
constexpr float kRayLeadIn = 0.05f;
// The origin sits at fraction 0.05 / total, and this limit lies 1 mm before it. For a 10 m ray,
// total is 10.05 and the limit is 0.049 / 10.05, about 0.00488. The total must be above zero.
inline btScalar BehindOrigin(float total) { return (kRayLeadIn - 0.001f) / total; }

namespace {

/// Object-level filter: can anything of this Bullet object pass the mask?
bool ObjectPasses(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
    const Owner* o =
        PhysicsState::OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // layerBits covers the layers of all colliders the object carries, so this is only a first
    // cut: the callbacks still ask Accepts about the single collider that was hit. An object
    // without an Owner never passes.
    if (!o || (o->layerBits & mask) == 0) return false;
    return triggers || !o->trigger;
}

/// Whether a Bullet object is a lone collider of `root`'s tree (a controller's own capsule):
/// queries made for that tree skip it before the narrow phase, where a shape laid over the
/// capsule would cost a full penetration solve only to be thrown away.
bool OwnCollider(const btBroadphaseProxy* proxy, const GameObject* root) {
    if (!root) return false;
    const Owner* o =
        PhysicsState::OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Bodies are let through even when they belong to the tree, because one compound can hold
    // several colliders; the callbacks drop those parts one by one with IsInTree.
    if (!o || o->kind != OwnerKind::Collider) return false;
    const Collider* c = static_cast<const ColliderRecord*>(o)->collider;
    return c && IsInTree(c->GetGameObject(), *root);
}

// Null info, as for a hit on a lone convex shape, becomes -1, meaning no child.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    // For compound shapes Bullet reports the child in m_triangleIndex.
    return info ? info->m_triangleIndex : -1;
}

/// A hit's normal in world space (Bullet reports some in the hit object's own space).
btVector3 WorldNormal(const btVector3& normal, bool inWorldSpace, const btCollisionObject* hit) {
    // Only the rotation is applied: a direction must not pick up the object's position.
    return inWorldSpace ? normal : hit->getWorldTransform().getBasis() * normal;
}

// Keeps the nearest accepted hit. Bullet takes the value returned by addSingleResult as the new
// upper limit of the ray, so an accepted hit shortens the search, while a rejected one returns the
// old limit unchanged.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    ClosestRay(const PhysicsState& s, std::uint32_t m, bool t, btScalar from)
        : state(s), mask(m), triggers(t), minFraction(from) {}
    const PhysicsState& state;
    std::uint32_t mask;
    bool triggers;
    btScalar minFraction;  ///< hits before this fraction lie behind the query's origin
    Collider* collider = nullptr;
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // A surface met in the lead-in must not shorten the ray, or it would hide the real hit in
        // front of the origin.
        if (r.m_hitFraction < minFraction) return m_closestHitFraction;
        Collider* c = state.ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        if (!c || !state.Accepts(*c, mask, triggers)) return m_closestHitFraction;
        // The limit starts at 1, so the test of collider lets a first hit at the very end of the
        // ray count. Later hits must be strictly nearer: on a tie the one reported first stays.
        if (r.m_hitFraction >= m_closestHitFraction && collider) return m_closestHitFraction;
        collider = c;
        m_collisionObject = r.m_collisionObject;
        // RayCaster passes this same callback to each object it tests, so the shorter limit
        // carries over to the next ones.
        m_closestHitFraction = r.m_hitFraction;
        normal = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_collisionObject);
        return r.m_hitFraction;
    }
};

// Collects accepted hits in the order Bullet reports them, with possible repeats of one collider;
// RaycastAll reduces and sorts them. m_closestHitFraction is never lowered here, so a near hit
// does not cut off farther ones.
struct AllRay final : btCollisionWorld::RayResultCallback {
    AllRay(const PhysicsState& s, std::uint32_t m, bool t, btScalar from)
        : state(s), mask(m), triggers(t), minFraction(from) {}
    const PhysicsState& state;
    std::uint32_t mask;
    bool triggers;
    btScalar minFraction;  ///< hits before this fraction lie behind the query's origin
    struct Hit {
        Collider* collider;
        btScalar fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        if (r.m_hitFraction < minFraction) return m_closestHitFraction;
        Collider* c = state.ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        if (!c || !state.Accepts(*c, mask, triggers)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        const btVector3 n =
            WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_collisionObject);
        hits.push_back({c, r.m_hitFraction, n});
        return m_closestHitFraction;  // keep going: every hit is wanted
    }
};

// Keeps the nearest hit of a moving convex shape. Both exclusions are optional and borrowed, so
// they must outlive the sweep: SphereCast sets skip to leave out what it overlaps at the start,
// SweepCapsule sets skipTree to leave out the controller's own objects.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(const PhysicsState& s, std::uint32_t m, bool t) : state(s), mask(m), triggers(t) {}
    const PhysicsState& state;
    std::uint32_t mask;
    bool triggers;
    const std::unordered_set<const Collider*>* skip = nullptr;
    const GameObject* skipTree = nullptr;
    Collider* collider = nullptr;
    btVector3 point;
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(proxy, mask, triggers) && !OwnCollider(proxy, skipTree);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        Collider* c = state.ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        if (!c || !state.Accepts(*c, mask, triggers)) return m_closestHitFraction;
        if (skip && skip->count(c)) return m_closestHitFraction;
        // Catches colliders of the tree that are parts of a body, which OwnCollider lets through
        // in needsCollision.
        if (skipTree && IsInTree(c->GetGameObject(), *skipTree)) return m_closestHitFraction;
        if (collider && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        collider = c;
        m_closestHitFraction = r.m_hitFraction;
        // Despite the member's name, Bullet gives this point in world space, so unlike the normal
        // it needs no conversion.
        point = r.m_hitPointLocal;
        normal = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_hitCollisionObject);
        return r.m_hitFraction;
    }
};

// Gathers the colliders that touch or overlap a probe object. Contact points arrive one at a time
// and several may belong to one collider, so seen filters the repeats and found holds the list.
struct Overlap final : btCollisionWorld::ContactResultCallback {
    Overlap(const PhysicsState& s, const btCollisionObject* q, std::uint32_t m, bool t)
        : state(s), query(q), mask(m), triggers(t) {}
    const PhysicsState& state;
    const btCollisionObject* query;
    std::uint32_t mask;
    bool triggers;
    std::vector<Collider*> found;
    std::unordered_set<Collider*> seen;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == query) return false;
        return ObjectPasses(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet can also report points across a small gap, which have a positive distance. A
        // distance of exactly 0 means touching and counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can be either body of the pair, so the other side and its index are picked by
        // comparing objects.
        const bool queryIs0 = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = queryIs0 ? w1 : w0;
        // A compound's child wrapper carries the child shape, whose user pointer is its record.
        Collider* c = nullptr;
        if (const void* user = other->getCollisionShape()->getUserPointer()) {
            c = static_cast<const ColliderRecord*>(user)->collider;
        } else {
            // Reached when the shape has no user pointer, such as the temporary triangle Bullet
            // tests for a mesh; the object and the index then identify the collider.
            c = state.ColliderOf(other->getCollisionObject(), queryIs0 ? index1 : index0);
        }
        if (!c || !state.Accepts(*c, mask, triggers)) return 0;
        if (seen.insert(c).second) found.push_back(c);
        return 0;
    }
};

/// Casts a ray through the broadphase straight to the objects it passes, the way
/// btCollisionWorld::rayTest does, without its per-call bookkeeping.
class RayCaster final : public btBroadphaseRayCallback {
public:
    /// `dir` is the unit direction from `from` to `to`, `length` their distance.
    RayCaster(const btVector3& from, const btVector3& to, const btVector3& dir, btScalar length,
              btCollisionWorld::RayResultCallback& result)
        : m_from(btMatrix3x3::getIdentity(), from),
          m_to(btMatrix3x3::getIdentity(), to),
          m_result(result) {
        // The broadphase reads these values for its box tests. A zero component gets a huge
        // positive inverse instead of a division by zero. For dir (0, -1, 0) the inverses are
        // (huge, -1, huge) and the signs (0, 1, 0).
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        // The box tests measure along dir in metres, so this must be the full distance between the
        // two end points, lead-in included.
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (m_result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The cheap owner check comes before the exact shape test. Objects do not arrive sorted by
        // distance, so the callback has to compare fractions itself.
        if (m_result.needsCollision(object->getBroadphaseHandle())) {
            btCollisionWorld::rayTestSingle(m_from, m_to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), m_result);
        }
        return true;
    }
    void Cast(btBroadphaseInterface& broadphase) {
        // The two zero vectors are box extents: the ray has no thickness.
        broadphase.rayTest(m_from.getOrigin(), m_to.getOrigin(), *this, btVector3(0, 0, 0),
                           btVector3(0, 0, 0));
    }

private:
    btTransform m_from;
    btTransform m_to;
    btCollisionWorld::RayResultCallback& m_result;
};

// Rejects NaN and infinite components, which would otherwise end up in the transforms handed to
// Bullet.
bool Usable(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The order in which Bullet finds objects depends on its broadphase, so results are sorted by
// instance id, oldest first, to make them repeatable.
std::vector<Collider*> SortedByCreation(std::vector<Collider*> list) {
    std::sort(list.begin(), list.end(), [](const Collider* a, const Collider* b) {
        return a->InstanceId() < b->InstanceId();
    });
    return list;
}

// Returns the number of entries written, not the number found. With 5 found and room for 3, the
// first 3 are copied and 3 is returned, so a full span may mean there were more. Entries past the
// count keep their old values.
int CopyInto(const std::vector<Collider*>& found, std::span<Collider*> results) {
    const std::size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

}  // namespace

// Sweeps an upright capsule against all layers, without triggers. It does not call Sync, so it
// sees the Bullet world as last synced. The fraction in the result is the share of the path
// covered before the hit; no value means the path is free.
std::optional<SweepHit> PhysicsState::SweepCapsule(const CharacterController& self, float radius,
                                                   float height, const Vector3& from,
                                                   const Vector3& to) const {
    // height includes both caps, while Bullet wants the distance between the cap centres. Radius
    // 0.5 and height 2 give 1; height 0.8 would give -0.2 and is raised to 0, which leaves a
    // sphere.
    btCapsuleShape shape(radius, std::max(height - 2.0f * radius, 0.0f));
    ClosestSweep cb(*this, 0xffffffffu, false);
    cb.skipTree = &self.GetGameObject();
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(to));
    dynamics->convexSweepTest(&shape, a, b, cb, 0);
    if (!cb.collider) return std::nullopt;
    return SweepHit{cb.m_closestHitFraction, FromBt(cb.point), FromBt(cb.normal.normalized()),
                    cb.collider};
}

// Works in up to four passes. Each finds the deepest contact and moves the centre out of that one
// alone, because the move may also free the capsule from its neighbours or press it into another
// collider. It stops early once nothing is left to resolve; after the fourth pass the centre is
// returned as it is, so in a tight gap some overlap can remain. Like SweepCapsule, it does not
// call Sync.
Vector3 PhysicsState::Depenetrate(const CharacterController& self, float radius, float height,
                                  Vector3 center) {
    btCapsuleShape shape(radius, std::max(height - 2.0f * radius, 0.0f));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    struct Deepest final : btCollisionWorld::ContactResultCallback {
        const PhysicsState* state = nullptr;
        const btCollisionObject* query = nullptr;
        const GameObject* self = nullptr;
        float depth = 0;
        btVector3 push{0, 0, 0};
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (proxy->m_clientObject == query) return false;
            return ObjectPasses(proxy, 0xffffffffu, false) && !OwnCollider(proxy, self);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            const float d = cp.getDistance();
            // Overlaps of up to 0.1 mm count as resolved, so resting contact does not cause
            // endless small pushes.
            if (d >= -1e-4f) return 0;
            const bool queryIs0 = w0->getCollisionObject() == query;
            const btCollisionObjectWrapper* other = queryIs0 ? w1 : w0;
            Collider* c =
                state->ColliderOf(other->getCollisionObject(), queryIs0 ? index1 : index0);
            // The record on the shape, where there is one, takes precedence over the lookup by
            // object and index.
            if (const void* user = other->getCollisionShape()->getUserPointer()) {
                c = static_cast<const ColliderRecord*>(user)->collider;
            }
            if (!c || c->IsTrigger() || IsInTree(c->GetGameObject(), *self)) return 0;
            if (-d > depth) {
                depth = -d;
                // The normal points from body 1 towards body 0: towards the capsule when it is 0.
                push = queryIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            }
            return 0;
        }
    };
    for (int i = 0; i < 4; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        // A new callback for each pass, so that depth starts at 0 again and the exit test below
        // sees only this pass.
        Deepest cb;
        cb.state = this;
        cb.query = &probe;
        cb.self = &self.GetGameObject();
        dynamics->contactTest(&probe, cb);
        if (cb.depth <= 0) break;
        // The extra 0.1 mm leaves a small gap, so the next pass does not find the same contact
        // again. A depth of 0.02 moves the centre by 0.0201 along the push direction.
        center += FromBt(cb.push) * (cb.depth + 1e-4f);
    }
    return center;
}

}  // namespace detail

using detail::FromBt;
using detail::ToBt;

// Triggers can be hit here; callers who want solid colliders only need the longer overload.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance) const {
    return Raycast(origin, direction, maxDistance, DefaultRaycastLayers(), QueryTriggers::Include);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, const LayerMask& mask,
                                                QueryTriggers triggers) const {
    const Vector3 dir = direction.Normalized();
    // The form !(maxDistance > 0) refuses NaN along with zero and negative values. Infinity passes
    // and is replaced by a finite length below.
    if (dir == Vector3::Zero() || !(maxDistance > 0) || !detail::Usable(origin))
        return std::nullopt;
    detail::PhysicsState& s = *m_state;
    // Has to come before UnlimitedLength and the cast, so that both see the changes made since the
    // last sync.
    s.Sync();
    const float length = std::isfinite(maxDistance) ? maxDistance : s.UnlimitedLength(origin);
    // Bullet's convex ray test misses a face that lies within a few centimetres of the ray's
    // start: the ray starts a little behind the origin, and what it meets there is left out.
    const float total = length + detail::kRayLeadIn;
    const btVector3 from = ToBt(origin - dir * detail::kRayLeadIn);
    const btVector3 to = ToBt(origin + dir * length);
    detail::ClosestRay cb(s, mask.Bits(*m_world), triggers == QueryTriggers::Include,
                          detail::BehindOrigin(total));
    detail::RayCaster(from, to, ToBt(dir), total, cb).Cast(*s.broadphase);
    if (!cb.collider) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.collider;
    // The fraction runs over the ray with its lead-in, which is taken off again. With maxDistance
    // 10, a surface 2 m ahead is hit at 2.05 / 10.05, and times 10.05 minus 0.05 that gives 2. The
    // clamp turns a hit up to 1 mm behind the origin into distance 0.
    hit.distance = std::max(0.0f, cb.m_closestHitFraction * total - detail::kRayLeadIn);
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal.normalized());
    return hit;
}

// Returns one hit per collider, nearest first, or an empty list for the same unusable input that
// Raycast refuses.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, const LayerMask& mask,
                                                 QueryTriggers triggers) const {
    std::vector<RaycastHit> out;
    const Vector3 dir = direction.Normalized();
    if (dir == Vector3::Zero() || !(maxDistance > 0) || !detail::Usable(origin)) return out;
    detail::PhysicsState& s = *m_state;
    s.Sync();
    const float length = std::isfinite(maxDistance) ? maxDistance : s.UnlimitedLength(origin);
    const float total = length + detail::kRayLeadIn;  // as in Raycast
    detail::AllRay cb(s, mask.Bits(*m_world), triggers == QueryTriggers::Include,
                      detail::BehindOrigin(total));
    detail::RayCaster(ToBt(origin - dir * detail::kRayLeadIn), ToBt(origin + dir * length),
                      ToBt(dir), total, cb)
        .Cast(*s.broadphase);
    // One hit per collider: its nearest (a mesh may report several triangles).
    std::unordered_map<Collider*, std::size_t> index;
    // index maps a collider to its place in out. Those places hold only while out is unsorted, so
    // the sort has to wait until this loop is done.
    for (const auto& h : cb.hits) {
        auto it = index.find(h.collider);
        RaycastHit hit;
        hit.collider = h.collider;
        hit.distance = std::max(0.0f, h.fraction * total - detail::kRayLeadIn);
        hit.point = origin + dir * hit.distance;
        hit.normal = FromBt(h.normal.normalized());
        if (it == index.end()) {
            index.emplace(h.collider, out.size());
            out.push_back(hit);
        } else if (hit.distance < out[it->second].distance) {
            out[it->second] = hit;
        }
    }
    // Equal distances are ordered by instance id, so the result does not depend on the order in
    // which Bullet reported the hits.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    return out;
}

// Colliders that the sphere touches or overlaps at its origin are never reported, even if the
// sphere would meet them again along the way; the nearest of the others is returned.
std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vector3& origin, float radius,
                                                   const Vector3& direction, float maxDistance,
                                                   const LayerMask& mask,
                                                   QueryTriggers triggers) const {
    const Vector3 dir = direction.Normalized();
    if (dir == Vector3::Zero() || !(maxDistance > 0) || !(radius > 0) || !detail::Usable(origin))
        return std::nullopt;
    detail::PhysicsState& s = *m_state;
    s.Sync();
    // Uses the same mask and trigger rule as the sweep. Without this set, a collider around the
    // origin could be reported at once and hide what lies ahead.
    const std::vector<Collider*> atStart = OverlapSphere(origin, radius, mask, triggers);
    const std::unordered_set<const Collider*> skip(atStart.begin(), atStart.end());
    const float length = std::isfinite(maxDistance) ? maxDistance : s.UnlimitedLength(origin);
    btSphereShape shape(radius);
    detail::ClosestSweep cb(s, mask.Bits(*m_world), triggers == QueryTriggers::Include);
    cb.skip = &skip;
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    s.dynamics->convexSweepTest(&shape, from, to, cb, 0);
    if (!cb.collider) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.collider;
    // This is how far the sphere's centre travels, with no lead-in to take off. Over a length of
    // 10, fraction 0.35 gives 3.5; for a head-on hit with radius 0.5, the contact point is then 4
    // m from the origin.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = FromBt(cb.point);
    hit.normal = FromBt(cb.normal.normalized());
    return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   const LayerMask& mask,
                                                   QueryTriggers triggers) const {
    if (!(radius > 0) || !detail::Usable(center)) return {};
    detail::PhysicsState& s = *m_state;
    s.Sync();
    btSphereShape shape(radius);
    // The probe lives on the stack and is never added to the world; contactTest only borrows it
    // for the call.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    detail::Overlap cb(s, &probe, mask.Bits(*m_world), triggers == QueryTriggers::Include);
    s.dynamics->contactTest(&probe, cb);
    return detail::SortedByCreation(std::move(cb.found));
}

// The full search runs first, whatever the size of the span; only the copying is limited by it.
int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                                const LayerMask& mask, QueryTriggers triggers) const {
    return detail::CopyInto(OverlapSphere(center, radius, mask, triggers), results);
}

// point0 and point1 are the centres of the two caps, so the capsule reaches one radius beyond each
// of them.
std::vector<Collider*> PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1,
                                                    float radius, const LayerMask& mask,
                                                    QueryTriggers triggers) const {
    if (!(radius > 0) || !detail::Usable(point0) || !detail::Usable(point1)) return {};
    detail::PhysicsState& s = *m_state;
    s.Sync();
    const Vector3 axis = point1 - point0;
    const float length = axis.Magnitude();
    // No radius is subtracted here, unlike in SweepCapsule, because the length already runs
    // between the cap centres. Points (0, 0, 0) and (0, 2, 0) with radius 0.5 give length 2, a
    // total height of 3 and a centre at (0, 1, 0).
    btCapsuleShape shape(radius, length);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    // Bullet's capsule stands along Y, so it is turned from up onto the axis. Points that nearly
    // coincide give no usable direction; the shape is then practically a sphere and needs no
    // rotation.
    const Quaternion rotation =
        length > 1e-6f ? Quaternion::FromToRotation(Vector3::Up(), axis) : Quaternion::Identity();
    probe.setWorldTransform(detail::ToBt((point0 + point1) * 0.5f, rotation));
    detail::Overlap cb(s, &probe, mask.Bits(*m_world), triggers == QueryTriggers::Include);
    s.dynamics->contactTest(&probe, cb);
    return detail::SortedByCreation(std::move(cb.found));
}

// As with the sphere, the oldest colliders are kept when the span is too small.
int PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                 std::span<Collider*> results, const LayerMask& mask,
                                 QueryTriggers triggers) const {
    return detail::CopyInto(OverlapCapsule(point0, point1, radius, mask, triggers), results);
}

}  // namespace lantern
