// The physics step: simulate, write dynamic poses back, then gather the step's trigger and
// collision reports and deliver them (order in physics_world.h).

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

#include <algorithm>

namespace lantern::detail {

namespace {

/// Calls `call` on every active, enabled component of `go` that is not being destroyed.
/// Components added by a call are reached too; none can vanish before the end of the frame.
template <typename F>
void CallOn(GameObject& go, F&& call) {
    const auto& components = go.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled() || c->IsBeingDestroyed()) continue;
        call(*c);
    }
}

/// Calls `call` on the side of `self`: its object, then its body's object if that differs.
template <typename F>
void CallOnSide(Collider& self, F&& call) {
    GameObject& own = self.GetGameObject();
    RigidBody* body = self.AttachedRigidBody();
    CallOn(own, call);
    if (body && &body->GetGameObject() != &own) CallOn(body->GetGameObject(), call);
}

}  // namespace

void PhysicsState::DeliverTriggerExit(Collider& a, Collider& b) {
    CallOnSide(a, [&](Component& c) { c.OnTriggerExit(b); });
    CallOnSide(b, [&](Component& c) { c.OnTriggerExit(a); });
}

void PhysicsState::Step(float step) {
    Sync();
    for (auto& b : bodies) {
        if (b->inWorld) b->preStepVelocity = FromBt(b->rigid->getLinearVelocity());
    }
    dynamics->stepSimulation(step, 1, step);
    ++steps;
    WriteBack();
    GatherAndDeliver();
}

void PhysicsState::WriteBack() {
    // Only our own writes follow: if everything was in sync before, it still is afterwards.
    const bool wasSynced = !structureDirty && world.ChangeCount() == syncedChangeCount;
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld || !b.dynamic || !b.rigid->isActive()) continue;
        Transform& t = b.rigidBody->GetTransform();
        const btTransform& w = b.rigid->getWorldTransform();
        t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()).Normalized());
        b.pose = ReadPose(t);
        for (ColliderRecord* p : b.parts) {
            const Transform& pt = p->collider->GetTransform();
            p->pose = &pt == &t ? b.pose : ReadPose(pt);
        }
        for (ColliderRecord* tr : b.triggers) {
            tr->pose = ReadPose(tr->collider->GetTransform());
            PlaceColliderObject(*tr);
        }
        dynamics->updateSingleAabb(b.rigid.get());
    }
    if (wasSynced) syncedChangeCount = world.ChangeCount();
}

namespace {
Vector3 VelocityOf(const Collider& c, const ColliderRecord* r) {
    if (!r) return Vector3::Zero();
    if (r->role == ColliderRole::Controller)
        return static_cast<const CharacterController&>(c).Velocity();
    if (r->owningBody && r->owningBody->inWorld) {
        const BodyRecord& b = *r->owningBody;
        return b.dynamic ? b.preStepVelocity : FromBt(b.rigid->getLinearVelocity());
    }
    return Vector3::Zero();
}

}  // namespace

/// One manifold point between two colliders, found in the gather pass.
struct PhysicsState::StepPoint {
    PairKey key;
    Collider* a;  // older
    Collider* b;
    const btPersistentManifold* manifold;
    int index;
    bool swap;  // the manifold's body 0 holds b
    bool trigger;
};

/// What the pairing of one step found: the trigger reports owed and the solid pairs that
/// began touching (ranges of the sorted points).
struct PhysicsState::StepPairs {
    std::vector<TriggerPair> exits;
    std::vector<PairKey> enters;
    std::vector<TriggerPair> stays;
    std::vector<std::pair<std::size_t, std::size_t>> begins;
};

/// A collision that began, as each side receives it.
struct PhysicsState::Begin {
    Collision forA;
    Collision forB;
};

/// Every manifold point, with the pair of colliders it belongs to, sorted by pair.
std::vector<PhysicsState::StepPoint> PhysicsState::GatherPoints() const {
    const int manifolds = dispatcher->getNumManifolds();
    std::vector<StepPoint> points;
    points.reserve(static_cast<std::size_t>(manifolds) * 4);
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& cp = m->getContactPoint(j);
            Collider* c0 = ColliderOf(o0, cp.m_index0);
            Collider* c1 = ColliderOf(o1, cp.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = c0->InstanceId() > c1->InstanceId();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            const bool trigger = a->m_record->role == ColliderRole::Trigger ||
                                 b->m_record->role == ColliderRole::Trigger;
            points.push_back({{a->InstanceId(), b->InstanceId()}, a, b, m, j, swap, trigger});
        }
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const StepPoint& x, const StepPoint& y) { return x.key < y.key; });
    return points;
}

/// Pairs: overlapping triggers, and solid pairs that touch (a touching pair stays so while its
/// manifold keeps points, so resting contacts do not flicker). Updates the state's trigger
/// pairs and touching pairs to this step's.
PhysicsState::StepPairs PhysicsState::PairUp(const std::vector<StepPoint>& points) {
    StepPairs out;
    std::map<PairKey, TriggerPair> overlapping;
    std::vector<PairKey> touchingNow;
    for (std::size_t first = 0; first < points.size();) {
        std::size_t last = first;
        while (last < points.size() && points[last].key == points[first].key) ++last;
        const StepPoint& head = points[first];
        if (head.trigger) {
            bool inside = false;
            for (std::size_t i = first; i < last; ++i) {
                inside = inside ||
                         points[i].manifold->getContactPoint(points[i].index).getDistance() < 0;
            }
            if (inside) {
                auto old = triggerPairs.find(head.key);
                overlapping[head.key] =
                    TriggerPair{head.a, head.b, old != triggerPairs.end() && old->second.entered};
            }
        } else if (std::binary_search(touching.begin(), touching.end(), head.key)) {
            touchingNow.push_back(head.key);
        } else {
            bool touch = false;
            for (std::size_t i = first; i < last; ++i) {
                const btManifoldPoint& cp = points[i].manifold->getContactPoint(points[i].index);
                touch = touch || cp.getDistance() <= 0 || cp.getAppliedImpulse() > 0;
            }
            if (touch) {
                touchingNow.push_back(head.key);
                out.begins.emplace_back(first, last);
            }
        }
        first = last;
    }
    touching = std::move(touchingNow);  // already in key order

    for (auto& [key, pair] : triggerPairs) {
        if (!overlapping.count(key) && pair.entered) out.exits.push_back(pair);
    }
    for (auto& [key, pair] : overlapping) {
        if (pair.entered) {
            out.stays.push_back(pair);
        } else {
            out.enters.push_back(key);
        }
    }
    triggerPairs = std::move(overlapping);
    return out;
}

/// The collision reports of the pairs that began touching, taken while every collider named is
/// still registered.
std::vector<PhysicsState::Begin> PhysicsState::BuildCollisions(const std::vector<StepPoint>& points,
                                                               const StepPairs& pairs) const {
    std::vector<Begin> collisions;
    for (const auto& [first, last] : pairs.begins) {
        Begin begin;
        Collider* a = points[first].a;
        Collider* b = points[first].b;
        std::vector<ContactPoint> contacts;
        Vector3 impulse;
        for (std::size_t i = first; i < last; ++i) {
            const btManifoldPoint& cp = points[i].manifold->getContactPoint(points[i].index);
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 intoA = points[i].swap ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB;
            ContactPoint p;
            p.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * btScalar(0.5));
            p.normal = FromBt(intoA);
            p.separation = cp.getDistance();
            p.impulse = cp.getAppliedImpulse();
            p.thisCollider = a;
            p.otherCollider = b;
            contacts.push_back(p);
            impulse += p.normal * p.impulse;
        }
        std::stable_sort(contacts.begin(), contacts.end(),
                         [](const ContactPoint& x, const ContactPoint& y) {
                             return x.separation < y.separation;
                         });
        const Vector3 va = VelocityOf(*a, a->m_record);
        const Vector3 vb = VelocityOf(*b, b->m_record);
        Collision& ca = begin.forA;
        ca.collider = b;
        ca.rigidBody = b->AttachedRigidBody();
        ca.gameObject = &b->GetGameObject();
        ca.thisCollider = a;
        ca.relativeVelocity = vb - va;
        ca.impulse = impulse;
        ca.contacts = contacts;
        Collision& cb = begin.forB;
        cb.collider = a;
        cb.rigidBody = a->AttachedRigidBody();
        cb.gameObject = &a->GetGameObject();
        cb.thisCollider = b;
        cb.relativeVelocity = va - vb;
        cb.impulse = -impulse;
        for (ContactPoint p : contacts) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
            cb.contacts.push_back(p);
        }
        collisions.push_back(std::move(begin));
    }
    return collisions;
}

/// Delivers the step's reports: trigger exits, enters and stays, then the collisions that began.
void PhysicsState::Deliver(const StepPairs& pairs, const std::vector<Begin>& collisions) {
    // A report whose colliders left the world during an earlier report is dropped
    // (its exit was delivered when it left).
    auto live = [](const Collider* c) { return c->m_record != nullptr; };
    for (const TriggerPair& p : pairs.exits) {
        if (live(p.a) && live(p.b)) DeliverTriggerExit(*p.a, *p.b);
    }
    for (const PairKey& key : pairs.enters) {
        // Gone if one side left the world during an earlier report (unannounced: no exit).
        auto it = triggerPairs.find(key);
        if (it == triggerPairs.end()) continue;
        it->second.entered = true;
        const TriggerPair p = it->second;
        CallOnSide(*p.a, [&](Component& c) { c.OnTriggerEnter(*p.b); });
        if (live(p.a) && live(p.b)) CallOnSide(*p.b, [&](Component& c) { c.OnTriggerEnter(*p.a); });
    }
    for (const TriggerPair& p : pairs.stays) {
        if (!live(p.a) || !live(p.b)) continue;
        CallOnSide(*p.a, [&](Component& c) { c.OnTriggerStay(*p.b); });
        if (live(p.a) && live(p.b)) CallOnSide(*p.b, [&](Component& c) { c.OnTriggerStay(*p.a); });
    }
    for (const Begin& begin : collisions) {
        Collider* a = begin.forA.thisCollider;
        Collider* b = begin.forB.thisCollider;
        if (!live(a) || !live(b)) continue;
        CallOnSide(*a, [&](Component& c) { c.OnCollision(begin.forA); });
        if (live(a) && live(b)) CallOnSide(*b, [&](Component& c) { c.OnCollision(begin.forB); });
    }
}

void PhysicsState::GatherAndDeliver() {
    const std::vector<StepPoint> points = GatherPoints();
    const StepPairs pairs = PairUp(points);
    const std::vector<Begin> collisions = BuildCollisions(points, pairs);
    Deliver(pairs, collisions);
}

}  // namespace lantern::detail
