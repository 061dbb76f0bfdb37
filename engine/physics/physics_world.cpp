// The physics world: construction, records, binding, shapes, and the sync of poses.
//
// Sections:
//   helpers
//   construction
//   records (enable, disable, changes)
//   binding and shapes
//   bodies
//   sync
//   the PhysicsWorld API

#include "engine/physics/physics_world.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/debug_draw.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

namespace lantern {
namespace detail {

// ======================================================================== helpers

Pose ReadPose(const Transform& t) { return {t.Position(), t.Rotation(), t.LossyScale()}; }

// The walk starts at the object itself, so an object counts as being in its own tree. The cost is
// the depth of `object`, not the size of the tree under `root`.
bool IsInTree(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (&t->GetGameObject() == &root) return true;
    }
    return false;
}

namespace {

// Floor for half extents and radii, so a zero scale on an axis still gives Bullet a shape with
// some thickness.
constexpr float kMinShapeSize = 0.0005f;
constexpr float kDefaultMargin = 0.04f;

// Sizes must stay positive under a mirrored, negative scale. The signed scale is still used to
// place shape centres.
Vector3 AbsScale(const Vector3& s) {
    return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

/// Where a collider's own Bullet object sits: its object's pose moved to the shape centre.
btTransform ColliderWorldTransform(const ColliderRecord& r) {
    // The controller's shape stays upright and unscaled: its centre offset turns with the object,
    // but the shape gets no rotation. This matches the unit scale BuildColliderShape uses for that
    // role.
    const Vector3 center = r.collider->Center();
    if (r.role == ColliderRole::Controller) {
        return btTransform(btQuaternion::getIdentity(),
                           ToBt(r.pose.position + r.pose.rotation * center));
    }
    // The centre is scaled before it is rotated, because it is given in the object's local space.
    // With scale (2, 1, 1) and centre (0.5, 0, 0) the offset is (1, 0, 0) before rotation.
    return ToBt(r.pose.position + r.pose.rotation * Vector3::Scale(r.pose.scale, center),
                r.pose.rotation);
}

/// Removes an element from a vector of pointers, keeping the order of the rest.
template <typename T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

/// Bullet's damping factor for "velocity divided by (1 + drag × step) every step".
btScalar Damping(float drag, float step) {
    // Bullet multiplies velocity by (1 - damping)^step in each step, so the exponent -1/step
    // cancels out and leaves 1 / (1 + drag × step). With drag 1 and step 0.02 the damping is about
    // 0.628, and 0.372^0.02 is about 0.980, which is 1 / 1.02. A zero step leaves early, before
    // the division.
    if (drag <= 0 || step <= 0) return 0;
    return static_cast<btScalar>(1.0 -
                                 std::pow(1.0 + static_cast<double>(drag) * step, -1.0 / step));
}

// Looks below `t` and not at `t` itself, stopping at the first collider found. PlaceController
// uses it to tell whether moving an object also moved other colliders.
bool AnyColliderBelow(const Transform& t) {
    for (const Transform* child : t.Children()) {
        if (child->GetGameObject().GetComponent<Collider>()) return true;
        if (AnyColliderBelow(*child)) return true;
    }
    return false;
}

}  // namespace

// Bullet asks this when two bounding boxes begin to overlap and then keeps the pair, so a later
// change of an owner's flags is not seen until the object re-enters the broadphase. ApplyBodyProps
// does that when a body switches between kinematic and dynamic.
bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto* oa =
        PhysicsState::OwnerOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const auto* ob =
        PhysicsState::OwnerOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!oa || !ob) return false;
    // The null test matters: two colliders without a body both hold null here and must not be
    // taken for parts of one body.
    if (oa->body && oa->body == ob->body) return false;  // a body and its own triggers
    // A trigger pairs with anything as long as one side can move, so two static ones are left out.
    // Solid pairs need a dynamic side: a controller against a static wall makes no pair here, but
    // against a dynamic body it does.
    if (oa->trigger || ob->trigger) return oa->moving || ob->moving;
    return oa->dynamic || ob->dynamic;
}

// ======================================================================== construction

PhysicsState::PhysicsState(World& w) : world(w), gravity(PhysicsWorld::kDefaultGravity) {
    // Each Bullet part is handed raw pointers to the ones made before it, so this order matters,
    // and the destructor drops the dynamics world first.
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    // Set before any object is added, so that every pair goes through the filter.
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                         solver.get(), configuration.get());
    // Static objects are refreshed by hand when they move; the step refreshes only awake ones.
    dynamics->setForceUpdateAllAabbs(false);
    dynamics->setGravity(ToBt(gravity));
}

// Takes everything out of Bullet and clears the components' links back to this state, so the
// components must still be alive here. The dynamics world goes before the objects it pointed to,
// and bodies go before colliders because compounds and rigid bodies point at shapes that the
// collider records own.
PhysicsState::~PhysicsState() {
    for (auto& r : colliders) {
        if (r->object && r->inWorld) dynamics->removeCollisionObject(r->object.get());
        r->inWorld = false;
        r->collider->m_physics = nullptr;
        r->collider->m_record = nullptr;
    }
    for (auto& b : bodies) {
        if (b->rigid && b->inWorld) dynamics->removeRigidBody(b->rigid.get());
        b->inWorld = false;
        b->rigidBody->m_physics = nullptr;
        b->rigidBody->m_record = nullptr;
    }
    dynamics.reset();
    bodies.clear();
    colliders.clear();
}

// ======================================================================== records

void PhysicsState::AddCollider(Collider& c) {
    // Adding twice does nothing. Only the record is made here; shapes and Bullet objects are built
    // by a later Sync, once parents and bodies are known.
    if (c.m_record) return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &c;
    // The instance id is also what the pair keys are made of, which lets RemoveCollider find this
    // collider's pairs by `order`.
    record->order = c.InstanceId();
    // The record's own index in the list, which must be kept right whenever records move, so that
    // removal needs no search.
    record->slot = colliders.size();
    c.m_record = record.get();
    c.m_physics = physics;
    colliders.push_back(std::move(record));
    structureDirty = true;
}

// Works in three stages: collect the exits owed, take the collider fully out of the state, then
// call user code. Delivering last means the callbacks see a consistent list and may add or remove
// colliders themselves.
void PhysicsState::RemoveCollider(Collider& c, bool deliverExits) {
    ColliderRecord* r = c.m_record;
    if (!r) return;
    const std::uint64_t id = r->order;
    std::vector<TriggerPair> exits;
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->first.first == id || it->first.second == id) {
            // A pair whose enter was not yet delivered is dropped silently, so no exit arrives
            // without its enter. Deliver then finds the key gone and skips the enter as well.
            if (it->second.entered) exits.push_back(it->second);
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    // Forgetting the touch makes a later contact count as a new collision. The erase keeps the
    // rest in key order, which PairUp's binary search depends on.
    std::erase_if(touching, [id](const PairKey& k) { return k.first == id || k.second == id; });
    Unbind(*r);
    const std::size_t slot = r->slot;
    // The last record fills the gap and takes over its slot. With five records, removing slot 1
    // moves record 4 to slot 1 and shrinks the list to four. Only the owning pointers move, so raw
    // pointers to the other records stay valid.
    if (slot + 1 != colliders.size()) {
        colliders[slot] = std::move(colliders.back());
        colliders[slot]->slot = slot;
    }
    colliders.pop_back();
    // A null record is how Deliver recognises a collider that left during an earlier report.
    c.m_record = nullptr;
    c.m_physics = nullptr;
    structureDirty = true;
    if (deliverExits) {
        // The pair's colliders are both alive here: `c` is being disabled, the other is
        // still registered (or was, a moment ago, in the same walk).
        for (const TriggerPair& p : exits) DeliverTriggerExit(*p.a, *p.b);
    }
}

// Both flags are needed: `needsBind` gets the collider looked at again, and `shapeDirty` stops
// Bind from returning early when its role and body turn out unchanged.
void PhysicsState::ColliderChanged(Collider& c) {
    if (!c.m_record) return;
    c.m_record->needsBind = true;
    c.m_record->shapeDirty = true;
    structureDirty = true;
}

void PhysicsState::AddBody(RigidBody& b) {
    if (b.m_record) return;
    auto record = std::make_unique<BodyRecord>();
    record->rigidBody = &b;
    record->order = b.InstanceId();
    record->slot = bodies.size();
    // A body's record names itself as its body, so the overlap filter can compare it directly with
    // the triggers that belong to it.
    record->body = record.get();
    b.m_record = record.get();
    b.m_physics = physics;
    bodies.push_back(std::move(record));
    // Colliders at or below this object may so far be static or belong to a body higher up. They
    // are only marked here; Bind finds the new body through `m_record`, which is already set.
    MarkSubtreeForBinding(b.GetGameObject());
    structureDirty = true;
}

void PhysicsState::RemoveBody(RigidBody& b) {
    BodyRecord* r = b.m_record;
    if (!r) return;
    // Comes first because it saves the velocity and sleep state into the component, from where a
    // later AddBodyToWorld restores them.
    RemoveBodyFromWorld(*r);
    // A copy, because Unbind erases each collider from the very lists being walked.
    const std::vector<ColliderRecord*> members = [&] {
        std::vector<ColliderRecord*> all = r->parts;
        all.insert(all.end(), r->triggers.begin(), r->triggers.end());
        return all;
    }();
    for (ColliderRecord* m : members) {
        Unbind(*m);
        // The colliders outlive their body: the next Sync binds them to an active body further up,
        // or as static ones or free triggers.
        m->needsBind = true;
    }
    const std::size_t slot = r->slot;
    if (slot + 1 != bodies.size()) {
        bodies[slot] = std::move(bodies.back());
        bodies[slot]->slot = slot;
    }
    bodies.pop_back();
    b.m_record = nullptr;
    b.m_physics = nullptr;
    structureDirty = true;
}

// Settings alone need no new shape, so only ApplyBodyProps will run, unless a collider change also
// asks for a rebuild.
void PhysicsState::BodyChanged(RigidBody& b) {
    if (!b.m_record) return;
    b.m_record->propsDirty = true;
    structureDirty = true;
}

// Sets no `structureDirty`, so the caller has to, or Sync may return before it looks at the marks.
void PhysicsState::MarkSubtreeForBinding(const GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        if (c->m_record) c->m_record->needsBind = true;
    }
}

// ======================================================================== binding and shapes

void PhysicsState::BuildColliderShape(ColliderRecord& r, bool convexOnly) {
    // The old shape goes before the mesh data it points into. The caller must have refreshed
    // `r.pose`, since its scale is baked into the new shape, and must expect a null shape when a
    // mesh gives nothing to build.
    r.shape.reset();
    r.mesh = MeshData{};
    const ColliderShape desc = r.collider->Shape();
    const Vector3 scale =
        r.role == ColliderRole::Controller ? Vector3::One() : AbsScale(r.pose.scale);
    switch (desc.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 half = Vector3::Max(Vector3::Scale(desc.halfExtents, scale),
                                              Vector3(kMinShapeSize, kMinShapeSize, kMinShapeSize));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Keeps the margin within a thin box: a smallest half extent of 0.05 gives 0.0125,
            // while 0.5 gives the full 0.04.
            box->setMargin(std::min(kDefaultMargin, 0.25f * std::min({half.x, half.y, half.z})));
            r.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale
            // (1, 3, 2) becomes 1.5.
            const float radius =
                std::max(desc.radius * std::max({scale.x, scale.y, scale.z}), kMinShapeSize);
            r.shape = std::make_unique<btSphereShape>(radius);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            // The radius follows the larger scale of the two axes across the capsule, and the
            // height follows the scale along it.
            const int axis = desc.axis;
            const float across =
                axis == 0 ? std::max(scale.y, scale.z)
                          : (axis == 2 ? std::max(scale.x, scale.y) : std::max(scale.x, scale.z));
            const float along = axis == 0 ? scale.x : (axis == 2 ? scale.z : scale.y);
            const float radius = std::max(desc.radius * across, kMinShapeSize);
            // Bullet wants the length of the straight part without the two caps. Height 2 and
            // radius 0.5 give 1; a height below twice the radius gives 0, which leaves a sphere.
            const float length = std::max(desc.height * along - 2.0f * radius, 0.0f);
            if (axis == 0) {
                r.shape = std::make_unique<btCapsuleShapeX>(radius, length);
            } else if (axis == 2) {
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, length);
            } else {
                r.shape = std::make_unique<btCapsuleShape>(radius, length);
            }
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!desc.vertices || !desc.triangles) break;
            const auto& verts = *desc.vertices;
            const auto& tris = *desc.triangles;
            const int count = static_cast<int>(verts.size());
            // The hull is made from the scaled vertices alone; triangle indices play no part.
            // Bounds are computed once after the last point rather than for each one, and an empty
            // vertex list leaves the shape null.
            if (convexOnly) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vector3& v : verts)
                    hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
                hull->recalcLocalAabb();
                if (!verts.empty()) r.shape = std::move(hull);
                break;
            }
            bool reported = false;
            // Takes whole triangles only: with seven indices, two triangles are read and the last
            // index is ignored.
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                bool ok = true;
                for (std::size_t k = 0; k < 3; ++k)
                    ok = ok && tris[i + k] >= 0 && tris[i + k] < count;
                if (!ok) {
                    // Reported once per build, however many triangles are bad, so a broken mesh
                    // does not flood the log.
                    if (!reported) {
                        Log::Error(
                            "[MeshCollider] '{0}' has triangles with vertex indices outside its "
                            "{1} "
                            "vertices; they are left out",
                            r.collider->GetGameObject().Name(), count);
                        reported = true;
                    }
                    continue;
                }
                for (std::size_t k = 0; k < 3; ++k) r.mesh.indices.push_back(tris[i + k]);
            }
            if (r.mesh.indices.empty()) break;
            // All vertices are copied, used or not, so that the triangle indices remain valid as
            // they are.
            r.mesh.vertices.reserve(verts.size() * 3);
            for (const Vector3& v : verts) {
                const Vector3 p = Vector3::Scale(v, scale);
                r.mesh.vertices.push_back(p.x);
                r.mesh.vertices.push_back(p.y);
                r.mesh.vertices.push_back(p.z);
            }
            // Bullet keeps pointers into these vectors and copies nothing, so `r.mesh` must stay
            // unchanged for as long as the shape lives.
            r.mesh.array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(r.mesh.indices.size() / 3), r.mesh.indices.data(),
                3 * static_cast<int>(sizeof(int)), count, r.mesh.vertices.data(),
                3 * static_cast<int>(sizeof(btScalar)));
            r.shape = std::make_unique<btBvhTriangleMeshShape>(r.mesh.array.get(), true);
            break;
        }
    }
    // Lets ColliderOf get from a child of a compound back to the collider it was built from.
    if (r.shape) r.shape->setUserPointer(&r);
}

// Brings a record back to the unbound state, and does no harm if it is already there. Users of the
// shape are taken out of the world first, and the shape is freed after that.
void PhysicsState::Unbind(ColliderRecord& r) {
    if (r.object) {
        if (r.inWorld) dynamics->removeCollisionObject(r.object.get());
        r.object.reset();
    }
    r.inWorld = false;
    if (r.owningBody) {
        if (r.role == ColliderRole::BodyPart) {
            // The body's compound holds this shape: take the body out until it is rebuilt.
            RemoveBodyFromWorld(*r.owningBody);
            EraseValue(r.owningBody->parts, &r);
            // The rigid body still points at a shape that is about to go, so it has to pass
            // through RebuildBody before it can enter the world again.
            r.owningBody->shapeDirty = true;
        } else {
            EraseValue(r.owningBody->triggers, &r);
        }
    }
    r.owningBody = nullptr;
    r.body = nullptr;
    r.shape.reset();
    r.mesh = MeshData{};
    // No binding resolves to this role, so the next Bind cannot take its early exit.
    r.role = ColliderRole::Unbound;
    r.childIndex = -1;
}

// Decides what a collider is and which body it belongs to, then builds its Bullet object. Parts of
// a body get no object of their own; they join the body, which RebuildBody puts together later in
// the same Sync.
void PhysicsState::Bind(ColliderRecord& r) {
    Collider& c = *r.collider;
    const Transform& t = c.GetTransform();
    // Noted even when nothing else changes, because Sync compares it with the current parent to
    // detect re-parenting.
    r.parent = t.Parent();
    ColliderRole role = ColliderRole::Static;
    BodyRecord* body = nullptr;
    // A controller stays on its own even under a body, and its trigger setting is not consulted.
    if (dynamic_cast<const CharacterController*>(&c)) {
        role = ColliderRole::Controller;
    } else {
        // The nearest body wins, starting at the collider's own object. Disabled or unregistered
        // bodies are passed over, so the search goes on to those above them.
        for (const Transform* up = &t; up && !body; up = up->Parent()) {
            RigidBody* rb = up->GetGameObject().GetComponent<RigidBody>();
            if (rb && rb->IsActiveAndEnabled() && rb->m_record) body = rb->m_record;
        }
        role = c.IsTrigger() ? ColliderRole::Trigger
                             : (body ? ColliderRole::BodyPart : ColliderRole::Static);
    }
    r.needsBind = false;
    // Keeping the existing object when nothing changed preserves its contacts and saves a rebuild.
    if (role == r.role && body == r.owningBody && !r.shapeDirty) return;
    Unbind(r);
    r.pose = ReadPose(t);
    r.layer = c.GetGameObject().Layer();
    // The layer must lie within 0 to 31 for this shift.
    r.layerBits = 1u << static_cast<unsigned>(r.layer);
    r.role = role;
    r.owningBody = body;
    r.shapeDirty = false;
    r.trigger = role == ColliderRole::Trigger;
    r.moving = role == ColliderRole::Controller || body != nullptr;
    r.dynamic = false;
    r.body = body;
    if (role == ColliderRole::BodyPart) {
        body->parts.push_back(&r);
        // Sorting by id makes the order of the compound's children independent of the order in
        // which colliders were bound.
        std::sort(
            body->parts.begin(), body->parts.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->order < b->order; });
        RemoveBodyFromWorld(*body);
        body->shapeDirty = true;
        return;
    }
    // Triggers carried by a body use a convex hull for a mesh; static colliders and free triggers
    // keep the exact triangles.
    BuildColliderShape(r, body != nullptr);
    // The role and owner stay recorded although there is no object, so code that handles such a
    // record has to test `object` first.
    if (!r.shape) return;  // an empty mesh: nothing to collide with
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    // Stored as the common base type, so a lookup can read the kind before it knows whether it
    // holds a collider or a body.
    r.object->setUserPointer(static_cast<Owner*>(&r));
    int flags = 0;
    switch (role) {
        case ColliderRole::Static:
            flags = btCollisionObject::CF_STATIC_OBJECT;
            break;
        case ColliderRole::Trigger:
            flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                    (body ? btCollisionObject::CF_KINEMATIC_OBJECT
                          : btCollisionObject::CF_STATIC_OBJECT);
            break;
        case ColliderRole::Controller:
            flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            break;
        default:
            break;
    }
    r.object->setCollisionFlags(flags);
    r.object->setFriction(0.6f);
    // Moving objects are kept from falling asleep, so the step keeps refreshing their bounds. The
    // others start asleep and are updated by PlaceColliderObject when they move.
    r.object->setActivationState(r.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    r.object->setWorldTransform(ColliderWorldTransform(r));
    r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
    // Adding the object can create overlap pairs at once, so the owner flags read by the filter
    // and the transform must be in place by now.
    dynamics->addCollisionObject(r.object.get());
    ++addedSinceOptimize;
    r.inWorld = true;
    // WriteBack uses this list to carry the triggers along with the simulated body.
    if (role == ColliderRole::Trigger && body) body->triggers.push_back(&r);
}

void PhysicsState::PlaceColliderObject(ColliderRecord& r) {
    // Parts of a body and empty meshes have no object to place.
    if (!r.object) return;
    r.object->setWorldTransform(ColliderWorldTransform(r));
    if (r.inWorld) dynamics->updateSingleAabb(r.object.get());
}

// ======================================================================== bodies

void PhysicsState::UpdateOwnerBits(BodyRecord& b) {
    // The union of the parts' layers: parts on layers 0 and 3 give bits 1 | 8 = 9. A match
    // therefore says that some part may fit, and Accepts still tests the single collider.
    std::uint32_t bits = 0;
    for (const ColliderRecord* p : b.parts) bits |= p->layerBits;
    b.layerBits = bits;
}

// Saves the motion into the component before the body leaves, and AddBodyToWorld reads it back.
// This is what lets a body keep its velocity and its sleep through a rebuild.
void PhysicsState::RemoveBodyFromWorld(BodyRecord& b) {
    if (!b.inWorld) return;
    RigidBody& rb = *b.rigidBody;
    rb.m_velocity = FromBt(b.rigid->getLinearVelocity());
    rb.m_angularVelocity = FromBt(b.rigid->getAngularVelocity());
    rb.m_sleeping = !rb.m_isKinematic && !b.rigid->isActive();
    dynamics->removeRigidBody(b.rigid.get());
    b.inWorld = false;
}

// Expects `b.pose` to be current, and does nothing for a body already in the world or not yet
// built.
void PhysicsState::AddBodyToWorld(BodyRecord& b) {
    if (b.inWorld || !b.rigid) return;
    RigidBody& rb = *b.rigidBody;
    const btTransform pose = ToBt(b.pose.position, b.pose.rotation);
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    b.rigid->clearForces();
    if (rb.m_isKinematic) {
        b.rigid->setLinearVelocity(btVector3(0, 0, 0));
        b.rigid->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.rigid->setLinearVelocity(ToBt(rb.m_velocity));
        b.rigid->setAngularVelocity(ToBt(rb.m_angularVelocity));
    }
    // Without these, the interpolation state would still hold values from before the body was
    // taken out.
    b.rigid->setInterpolationLinearVelocity(b.rigid->getLinearVelocity());
    b.rigid->setInterpolationAngularVelocity(b.rigid->getAngularVelocity());
    dynamics->addRigidBody(b.rigid.get());
    b.inWorld = true;
    // Remembers what the broadphase was told, for ApplyBodyProps to compare with the current
    // setting.
    b.kinematicInWorld = rb.m_isKinematic;
    // addRigidBody resets the gravity of bodies that follow the world's; ours never do.
    b.rigid->setGravity(rb.m_useGravity && !rb.m_isKinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    if (!rb.m_isKinematic) {
        // Force stored in the component is applied once, after `clearForces` above, which would
        // otherwise wipe it. For a kinematic body it stays pending.
        if (rb.m_pendingForce.SqrMagnitude() > 0) {
            b.rigid->applyCentralForce(ToBt(rb.m_pendingForce));
            rb.m_pendingForce = Vector3::Zero();
        }
        if (rb.m_sleeping) {
            b.rigid->setActivationState(ISLAND_SLEEPING);
        } else {
            b.rigid->activate(true);
        }
    }
}

// Pushes the component's settings into Bullet. A body already in the world is updated in place;
// one that is out, or was just taken out, enters at the end.
void PhysicsState::ApplyBodyProps(BodyRecord& b) {
    RigidBody& rb = *b.rigidBody;
    const bool kinematic = rb.m_isKinematic;
    if (b.inWorld && kinematic != b.kinematicInWorld) {
        // The broadphase filtered this body's pairs by what it was: re-enter it.
        RemoveBodyFromWorld(b);
    }
    btCollisionShape* shape = b.rigid->getCollisionShape();
    const bool hasShape = !b.parts.empty();
    // Bullet treats mass 0 as immovable, which suits a kinematic body. The floor keeps a dynamic
    // body with mass 0 from becoming one.
    const btScalar mass = kinematic ? btScalar(0) : std::max(rb.m_mass, 0.0001f);
    btVector3 inertia(0, 0, 0);
    // Without colliders the inertia stays zero, which Bullet takes as no turning under torque; the
    // body can still move.
    if (!kinematic && hasShape) shape->calculateLocalInertia(mass, inertia);
    b.rigid->setMassProps(mass, inertia);
    b.rigid->updateInertiaTensor();
    int flags = b.rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.rigid->setCollisionFlags(flags);
    b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.rigid->setGravity(rb.m_useGravity && !kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    const float step = world.GetTime().FixedDeltaTime();
    b.rigid->setDamping(Damping(rb.m_drag, step), Damping(rb.m_angularDrag, step));
    b.rigid->setFriction(0.6f);
    b.rigid->setRestitution(0.0f);
    b.rigid->setSleepingThresholds(0.15f, 0.15f);
    if (kinematic) {
        b.rigid->setActivationState(DISABLE_DEACTIVATION);
        b.rigid->setCcdMotionThreshold(0);
    } else {
        // `setActivationState` ignores changes while deactivation is disabled, so a body that was
        // kinematic has to be forced out of that state before it can sleep again.
        if (b.rigid->getActivationState() == DISABLE_DEACTIVATION)
            b.rigid->forceActivationState(ACTIVE_TAG);
        if (hasShape) {
            // Continuous collision for bodies that move more than half their thickness in a
            // step, so thrown items do not pass through thin walls.
            btVector3 lo;
            btVector3 hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 size = hi - lo;
            // The thinnest side sets the limits: a shape 0.2 thick gets a threshold of 0.1 and a
            // swept sphere of radius 0.08, which fits inside it.
            const btScalar thin = std::min({size.x(), size.y(), size.z()});
            b.rigid->setCcdMotionThreshold(thin * 0.5f);
            b.rigid->setCcdSweptSphereRadius(thin * 0.4f);
        }
    }
    // Must be set before the body enters the world, because the overlap filter reads it.
    b.dynamic = !kinematic;
    for (ColliderRecord* t : b.triggers) t->dynamic = false;
    b.propsDirty = false;
    AddBodyToWorld(b);
}

// Rebuilds every part's shape and joins them under one rigid body, then hands over to
// ApplyBodyProps, which computes mass properties from the new shape and puts the body back.
void PhysicsState::RebuildBody(BodyRecord& b) {
    RemoveBodyFromWorld(b);
    const Transform& bodyTransform = b.rigidBody->GetTransform();
    b.pose = ReadPose(bodyTransform);
    const btTransform bodyWorld = ToBt(b.pose.position, b.pose.rotation);
    const btTransform toBody = bodyWorld.inverse();
    // The compound points at the parts' shapes, so it goes before they are replaced.
    b.compound.reset();
    btCollisionShape* shape = nullptr;
    std::vector<ColliderRecord*> built;
    for (ColliderRecord* p : b.parts) {
        p->pose = ReadPose(p->collider->GetTransform());
        // A mesh on any body is its convex hull: compounds take convex children only, and a
        // kinematic body may turn dynamic at any time.
        BuildColliderShape(*p, true);
        p->childIndex = -1;
        if (p->shape) built.push_back(p);
    }
    // A single centred collider on the body's own object needs no compound. Its `childIndex` stays
    // -1, and ColliderOf recognises it by comparing shapes.
    const bool direct = built.size() == 1 &&
                        &built[0]->collider->GetTransform() == &bodyTransform &&
                        built[0]->collider->Center() == Vector3::Zero();
    if (direct) {
        shape = built[0]->shape.get();
        built[0]->localToBody = btTransform::getIdentity();
    } else if (!built.empty()) {
        // With more than eight parts the compound gets its own bounding volume tree; with fewer,
        // the children are simply gone through.
        b.compound = std::make_unique<btCompoundShape>(built.size() > 8);
        for (ColliderRecord* p : built) {
            const Vector3 center = p->collider->Center();
            const btTransform partWorld =
                ToBt(p->pose.position + p->pose.rotation * Vector3::Scale(p->pose.scale, center),
                     p->pose.rotation);
            // The part's place as seen from the body: body at (10, 0, 0) and part at (12, 0, 0),
            // both unrotated, give (2, 0, 0). Scale is left out here because it is already in the
            // shape and the centre.
            p->localToBody = toBody * partWorld;
            // The count before adding is the index the new child gets, which Sync needs to move it
            // later.
            p->childIndex = b.compound->getNumChildShapes();
            b.compound->addChildShape(p->localToBody, p->shape.get());
        }
        shape = b.compound.get();
    } else {
        // A body without usable colliders still gets a shape object, so it can be simulated and
        // keep its velocity.
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    }
    if (!b.rigid) {
        // Mass 0 is a placeholder that ApplyBodyProps replaces. There is no motion state, since
        // WriteBack reads the transform directly.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        b.rigid = std::make_unique<btRigidBody>(info);
        b.rigid->setUserPointer(static_cast<Owner*>(&b));
    } else {
        b.rigid->setCollisionShape(shape);
    }
    UpdateOwnerBits(b);
    b.shapeDirty = false;
    ApplyBodyProps(b);
}

// ======================================================================== sync

void PhysicsState::Sync() {
    // The usual way out: no record changed and the world's change count is the one last seen, so
    // no pose needs reading.
    if (!structureDirty && world.ChangeCount() == syncedChangeCount) return;
    // 1. Bindings: new and changed colliders, re-parented objects.
    for (auto& rp : colliders) {
        ColliderRecord& r = *rp;
        if (!r.needsBind && r.collider->GetTransform().Parent() != r.parent) r.needsBind = true;
        if (r.needsBind || r.shapeDirty) Bind(r);
    }
    // 2. Bodies whose colliders or settings changed.
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        // A rebuild is tested first because it also applies the settings, and because a body with
        // a stale shape must not reach ApplyBodyProps on its own.
        if (b.shapeDirty) {
            RebuildBody(b);
        } else if (b.propsDirty) {
            ApplyBodyProps(b);
        }
    }
    // 3. Poses and layers.
    for (auto& rp : colliders) {
        ColliderRecord& r = *rp;
        if (r.role == ColliderRole::Unbound) continue;
        const GameObject& go = r.collider->GetGameObject();
        // Layers take no part in the overlap filter, so new bits are enough and nothing has to
        // re-enter the world.
        if (go.Layer() != r.layer) {
            r.layer = go.Layer();
            r.layerBits = 1u << static_cast<unsigned>(r.layer);
            if (r.role == ColliderRole::BodyPart) UpdateOwnerBits(*r.owningBody);
        }
        const Pose pose = ReadPose(go.GetTransform());
        if (pose == r.pose) continue;
        // A controller ignores scale, so scaling its object does not call for a new shape.
        const bool rescaled = !(pose.scale == r.pose.scale) && r.role != ColliderRole::Controller;
        r.pose = pose;
        if (r.role == ColliderRole::BodyPart) {
            BodyRecord& b = *r.owningBody;
            if (rescaled) {
                // Left to the last loop, so several rescaled parts of one body cost one rebuild.
                b.shapeDirty = true;
            } else if (b.compound && r.childIndex >= 0 &&
                       &go.GetTransform() != &b.rigidBody->GetTransform()) {
                // A part on a child object may have moved relative to the body, so its place in
                // the compound is worked out again. Parts on the body's own object move with it
                // and need nothing here.
                const Pose bodyPose = ReadPose(b.rigidBody->GetTransform());
                const Vector3 center = r.collider->Center();
                const btTransform partWorld =
                    ToBt(pose.position + pose.rotation * Vector3::Scale(pose.scale, center),
                         pose.rotation);
                const btTransform local =
                    ToBt(bodyPose.position, bodyPose.rotation).inverse() * partWorld;
                r.localToBody = local;
                b.compound->updateChildTransform(r.childIndex, local, true);
                if (b.inWorld) dynamics->updateSingleAabb(b.rigid.get());
            }
            continue;
        }
        if (rescaled) {
            // Without this flag Bind would find the same role and body and return, keeping the old
            // size.
            r.shapeDirty = true;
            Bind(r);
            continue;
        }
        PlaceColliderObject(r);
    }
    // Second pass over the bodies: rebuilds those marked by the pose loop, then moves the ones
    // whose own pose changed. Bodies rebuilt earlier in this Sync already hold the current pose
    // and fall through.
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (b.shapeDirty) {
            RebuildBody(b);
            continue;
        }
        const Pose pose = ReadPose(b.rigidBody->GetTransform());
        if (pose == b.pose) continue;
        // Scale is baked into the part shapes, so moving the rigid body is not enough.
        if (!(pose.scale == b.pose.scale)) {
            b.pose = pose;
            RebuildBody(b);
            continue;
        }
        b.pose = pose;
        if (!b.inWorld) continue;
        const btTransform t = ToBt(pose.position, pose.rotation);
        b.rigid->setWorldTransform(t);
        // A kinematic body's interpolation transform is left at the old place on purpose: Bullet
        // derives its velocity from the difference, which lets it push what it hits.
        if (!b.rigidBody->m_isKinematic) {
            // Teleported by code: no sweep from the old place, velocity kept.
            b.rigid->setInterpolationWorldTransform(t);
            b.rigid->activate(true);
        }
        dynamics->updateSingleAabb(b.rigid.get());
    }
    // The broadphase trees grow by insertion; after a scene's worth of new objects they are
    // rebuilt once, which keeps rays cheap.
    if (addedSinceOptimize > 32) {
        broadphase->optimize();
        addedSinceOptimize = 0;
    }
    // Taken at the very end, so everything read above counts as seen.
    syncedChangeCount = world.ChangeCount();
    structureDirty = false;
}

// Call after a write to transforms that the physics has already taken into account, with the count
// from before it. If the state was synced at 40 and the write made it 41, 41 is accepted and the
// next Sync leaves early. If 40 was already behind, the other changes still need a full Sync.
void PhysicsState::AfterOwnWrite(std::uint64_t changeCountBefore) {
    if (!structureDirty && changeCountBefore == syncedChangeCount)
        syncedChangeCount = world.ChangeCount();
}

// Moves just the controller's object, which avoids walking over all colliders after each
// controller move.
void PhysicsState::PlaceController(CharacterController& c) {
    ColliderRecord* r = c.m_record;
    if (!r || r->role != ColliderRole::Controller) return;
    const Transform& t = c.GetTransform();
    r->pose = ReadPose(t);
    PlaceColliderObject(*r);
    if (AnyColliderBelow(t)) structureDirty = true;  // their poses changed too: full sync
}

// ======================================================================== lookups

Collider* PhysicsState::ColliderOf(const btCollisionObject* object, int childIndex) const {
    // The child index matters only for a compound body; an object with a single collider ignores
    // it. Null means no collider could be named, and GatherPoints skips such contact points.
    const Owner* owner = OwnerOf(object);
    if (!owner) return nullptr;
    if (owner->kind == OwnerKind::Collider)
        return static_cast<const ColliderRecord*>(owner)->collider;
    const auto* body = static_cast<const BodyRecord*>(owner);
    if (body->compound) {
        if (childIndex < 0 || childIndex >= body->compound->getNumChildShapes()) return nullptr;
        const auto* rec = static_cast<const ColliderRecord*>(
            body->compound->getChildShape(childIndex)->getUserPointer());
        return rec ? rec->collider : nullptr;
    }
    for (const ColliderRecord* p : body->parts) {
        // Matches the direct case from RebuildBody, where the body uses its one collider's shape
        // as it is.
        if (p->shape && p->shape.get() == body->rigid->getCollisionShape()) return p->collider;
    }
    return nullptr;
}

bool PhysicsState::Registered(const Collider& c) { return c.m_record != nullptr; }

bool PhysicsState::Accepts(const Collider& c, std::uint32_t mask, bool includeTriggers) const {
    const ColliderRecord* r = c.m_record;
    if (!r) return false;
    // Layer 3 has bit 8, so a mask of 5 (layers 0 and 2) rejects it.
    if ((r->layerBits & mask) == 0) return false;
    if (!includeTriggers && r->role == ColliderRole::Trigger) return false;
    return true;
}

// A ray length that passes everything in the broadphase: the distance to the farthest corner of
// its bounds, plus 1, capped at one million. From the middle of a box reaching 10 each way that is
// about 17.3 + 1 = 18.3.
float PhysicsState::UnlimitedLength(const Vector3& origin) const {
    btVector3 lo;
    btVector3 hi;
    broadphase->getBroadphaseAabb(lo, hi);
    float far = 1.0f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of `i` choose low or high on each axis: 5 gives high x, low y, high
        // z.
        const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                               (i & 4) ? hi.z() : lo.z());
        far = std::max(far, (corner - ToBt(origin)).length());
    }
    return std::min(far + 1.0f, 1.0e6f);
}

}  // namespace detail

// ======================================================================== the PhysicsWorld API

PhysicsWorld::PhysicsWorld(World& world)
    : m_world(&world), m_state(std::make_unique<detail::PhysicsState>(world)) {
    // AddCollider and AddBody copy this pointer into the components, so it must be set before the
    // first of them registers.
    m_state->physics = this;
}

PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::Gravity() const { return m_state->gravity; }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    m_state->gravity = gravity;
    m_state->dynamics->setGravity(detail::ToBt(gravity));
    // Bodies are flagged to ignore the world's gravity and carry their own, so each has to be
    // given the new value by ApplyBodyProps at the next Sync.
    for (auto& b : m_state->bodies) b->propsDirty = true;
    m_state->structureDirty = true;
}

LayerMask PhysicsWorld::DefaultRaycastLayers() const {
    std::uint32_t bits = 0xffffffffu;
    for (int i = 0; i < 32; ++i) {
        // Looked up by name on each call: if layer 2 has this name, the result is 0xfffffffb.
        if (m_world->LayerName(i) == "Ignore Raycast") bits &= ~(1u << static_cast<unsigned>(i));
    }
    return LayerMask(bits);
}

void PhysicsWorld::SyncTransforms() const { m_state->Sync(); }

// Reads the records without syncing, so the counts reflect the last sync. Body parts are not
// counted as colliders of their own.
PhysicsStats PhysicsWorld::Stats() const {
    PhysicsStats s;
    for (const auto& r : m_state->colliders) {
        switch (r->role) {
            case detail::ColliderRole::Static:
                ++s.staticColliders;
                break;
            case detail::ColliderRole::Trigger:
                ++s.triggers;
                break;
            case detail::ColliderRole::Controller:
                ++s.controllers;
                break;
            default:
                break;
        }
    }
    for (const auto& b : m_state->bodies) {
        ++s.bodies;
        if (b->inWorld && b->dynamic && b->rigid->isActive()) ++s.awakeBodies;
    }
    s.steps = m_state->steps;
    return s;
}

namespace {
/// Bullet's debug drawer, forwarding to ours.
class DrawAdapter final : public btIDebugDraw {
public:
    explicit DrawAdapter(DebugDraw& draw) : m_draw(draw) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        m_draw.Line(detail::FromBt(from), detail::FromBt(to),
                    Color(color.x(), color.y(), color.z()));
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                          const btVector3& color) override {
        const Color c(color.x(), color.y(), color.z());
        m_draw.Point(detail::FromBt(point), 0.05f, c);
        m_draw.Line(detail::FromBt(point), detail::FromBt(point + normal * 0.2f), c);
    }
    void reportErrorWarning(const char* text) override {
        Log::Error("[PhysicsWorld.DrawDebug] {0}", text);
    }
    // Bullet's text labels are dropped.
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { m_mode = mode; }
    int getDebugMode() const override { return m_mode; }

private:
    DebugDraw& m_draw;
    int m_mode = DBG_DrawWireframe | DBG_DrawContactPoints;
};
}  // namespace

void PhysicsWorld::DrawDebug(DebugDraw& draw) const {
    m_state->Sync();
    DrawAdapter adapter(draw);
    m_state->dynamics->setDebugDrawer(&adapter);
    m_state->dynamics->debugDrawWorld();
    // The adapter lives on this stack frame, so Bullet must let go of it before the function
    // returns.
    m_state->dynamics->setDebugDrawer(nullptr);
}

void PhysicsWorld::PhysicsStep(World&, float step) { m_state->Step(step); }

}  // namespace lantern
