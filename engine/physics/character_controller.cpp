// The capsule mover: collide-and-slide on Bullet capsule sweeps.
//
// A Move runs three passes (the way a walker lifts a foot): up by the step offset (plus any
// upward part of the displacement), across by the horizontal part, and down by what the up
// pass rose plus any downward part. Each pass sweeps the capsule, stops short of what it hits
// by the skin width and slides the rest along the surface:
//   up      stops at a ceiling;
//   across  slides along walkable surfaces as they are (so ramps are climbed), and along
//           steeper ones as if they were vertical walls (so they are not);
//   down    stops on ground it can stand on, and slides down anything steeper.
// If the step lift ends the move on ground it cannot stand on (a steep ramp reached from
// above), the move is made again without the lift.
//
// "Can stand on" means: the surface is no steeper than the slope limit, or, for a contact at
// an edge (the rim of a step), the surface just beyond the edge is.

#include "engine/physics/character_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/controller_hit.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lantern {

void CharacterController::Bind(TypeBuilder<CharacterController>& type) {
    type.Name("Lantern.CharacterController");
    type.Field("height", &CharacterController::m_height);
    type.Field("radius", &CharacterController::m_radius);
    type.Field("slopeLimit", &CharacterController::m_slopeLimit);
    type.Field("stepOffset", &CharacterController::m_stepOffset);
    type.Field("skinWidth", &CharacterController::m_skinWidth);
    type.Field("minMoveDistance", &CharacterController::m_minMoveDistance);
}

void CharacterController::SetHeight(float height) {
    if (m_height == height) return;
    m_height = height;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    if (m_radius == radius) return;
    m_radius = radius;
    ShapeChanged();
}

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = Center();
    s.radius = std::max(std::fabs(m_radius), 0.001f);
    s.height = std::max(std::fabs(m_height), 2.0f * s.radius);
    s.axis = 1;
    return s;
}

Vector3 CharacterController::WorldCenter() const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * Center();
}

namespace {

enum class Pass { Up, Across, Down };

struct Contact {
    Vector3 point;
    Vector3 normal;
    Collider* collider;
    Vector3 direction;
    float length;
};

struct Attempt {
    Vector3 end;
    std::vector<Contact> contacts;
    bool stepRejected = false;
};

/// The moving part of a Move: sweeps and slides for one controller.
class Mover {
public:
    Mover(detail::PhysicsState& state, const CharacterController& self)
        : m_state(state), m_self(self) {
        m_radius = std::max(std::fabs(self.Radius()), 0.001f);
        m_height = std::max(std::fabs(self.Height()), 2.0f * m_radius);
        m_skin = std::max(self.SkinWidth(), 0.0001f);
        m_cosLimit = std::cos(std::clamp(self.SlopeLimit(), 0.0f, 90.0f) * Mathf::kDeg2Rad);
    }

    float Radius() const { return m_radius; }
    float Height() const { return m_height; }

    Attempt Run(const Vector3& start, const Vector3& displacement, float stepOffset) {
        Attempt a;
        Vector3 pos = start;
        const float vertical = displacement.y;
        const Vector3 across(displacement.x, 0, displacement.z);
        const bool walking = across.SqrMagnitude() > 1e-12f;
        const float lift = walking ? std::max(stepOffset, 0.0f) : 0.0f;

        // Up: the upward part first, then the step lift.
        const float up = std::max(vertical, 0.0f) + lift;
        if (up > 0) pos = Slide(pos, Vector3(0, up, 0), Pass::Up, a.contacts, nullptr);
        const float rose = pos.y - start.y;
        const float lifted = std::clamp(rose - std::max(vertical, 0.0f), 0.0f, lift);

        if (walking) pos = Slide(pos, across, Pass::Across, a.contacts, nullptr);

        // Back down what the lift rose, plus the skin: the lift's way down stops a skin short of
        // the ground, so without it a downward part shorter than the skin would leave the
        // capsule hovering in the skin, ungrounded, every other move (a judder along walls).
        const float down = std::max(-vertical, 0.0f) + lifted + (lifted > 0 ? m_skin : 0.0f);
        bool landed = false;
        bool standable = false;
        if (down > 0) {
            std::optional<detail::SweepHit> ground;
            pos = Slide(pos, Vector3(0, -down, 0), Pass::Down, a.contacts, &ground);
            landed = ground.has_value();
            // What the lift lands on must be no higher than a step above the feet.
            const float feet = start.y - m_height * 0.5f;
            standable = landed && Standable(*ground) && ground->point.y <= feet + lift + 1e-3f;
        }
        // The lift may not carry the capsule up onto something it cannot stand on.
        if (lifted > 0 && pos.y > start.y + 1e-4f && (!landed || !standable)) a.stepRejected = true;
        a.end = pos;
        return a;
    }

private:
    bool Walkable(const Vector3& n) const { return n.y >= m_cosLimit - 1e-4f; }

    bool Standable(const detail::SweepHit& hit) const {
        if (Walkable(hit.normal)) return true;
        // An edge: look at the surface just beyond it, away from the capsule.
        Vector3 away(-hit.normal.x, 0, -hit.normal.z);
        if (away.SqrMagnitude() < 1e-8f) return false;
        away.Normalize();
        const Vector3 from = hit.point + away * 0.02f + Vector3(0, 0.05f, 0);
        btVector3 n;
        if (!Probe(from, from - Vector3(0, 0.1f, 0), n)) return false;
        return Walkable(detail::FromBt(n));
    }

    /// Whether a contact lies on an edge rather than on a face: the round capsule touching a
    /// rim reports a tilted normal, while the face just beyond the contact is level (or at
    /// least turned otherwise).
    bool AtEdge(const detail::SweepHit& hit) const {
        Vector3 toward(-hit.normal.x, 0, -hit.normal.z);
        if (toward.SqrMagnitude() < 1e-8f) return false;
        toward.Normalize();
        const Vector3 from = hit.point + toward * 0.01f + Vector3(0, 0.05f, 0);
        btVector3 n;
        if (!Probe(from, from - Vector3(0, 0.1f, 0), n)) return true;
        return Vector3::Dot(detail::FromBt(n), hit.normal) <
               0.985f;  // more than about 10 degrees apart
    }

    /// A short ray against solid colliders outside the controller's own tree.
    bool Probe(const Vector3& from, const Vector3& to, btVector3& normal) const {
        struct Cb final : btCollisionWorld::ClosestRayResultCallback {
            Cb(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
            const detail::PhysicsState* state = nullptr;
            const GameObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = detail::PhysicsState::OwnerOf(
                    static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return o && !o->trigger;
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool world) override {
                Collider* c = state->ColliderOf(
                    r.m_collisionObject,
                    r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
                if (!c || c->IsTrigger() || detail::IsInTree(c->GetGameObject(), *self))
                    return m_closestHitFraction;
                return ClosestRayResultCallback::addSingleResult(r, world);
            }
        };
        Cb cb(detail::ToBt(from), detail::ToBt(to));
        cb.state = &m_state;
        cb.self = &m_self.GetGameObject();
        m_state.dynamics->rayTest(detail::ToBt(from), detail::ToBt(to), cb);
        if (!cb.hasHit()) return false;
        normal = cb.m_hitNormalWorld.normalized();
        return true;
    }

    Vector3 Slide(Vector3 pos, const Vector3& move, Pass pass, std::vector<Contact>& contacts,
                  std::optional<detail::SweepHit>* ground) {
        Vector3 remaining = move;
        Vector3 previous;  // the plane slid along last, zero for none
        for (int iteration = 0; iteration < 5; ++iteration) {
            const float length = remaining.Magnitude();
            if (length < 1e-6f) break;
            const Vector3 dir = remaining / length;
            const auto hit = m_state.SweepCapsule(m_self, m_radius, m_height, pos, pos + remaining);
            if (!hit) {
                pos += remaining;
                break;
            }
            // Stop short so that the gap along the normal is about the skin width.
            const float distance = hit->fraction * length;
            const float facing = std::max(std::fabs(Vector3::Dot(dir, hit->normal)), 0.5f);
            const float travel = std::clamp(distance - m_skin / facing, 0.0f, length);
            pos += dir * travel;
            contacts.push_back({hit->point, hit->normal, hit->collider, dir, length});
            remaining -= dir * travel;
            Vector3 plane = hit->normal;
            if (pass == Pass::Up) break;
            if (pass == Pass::Down) {
                if (ground) *ground = hit;
                if (Standable(*hit)) break;
            }
            if (pass == Pass::Across && (!Walkable(plane) || AtEdge(*hit))) {
                // Too steep to walk on, or the rim of something: slide as along an upright
                // wall (the step lift is what climbs low rims).
                Vector3 flat(plane.x, 0, plane.z);
                if (flat.SqrMagnitude() > 1e-8f) plane = flat.Normalized();
            }
            remaining -= plane * Vector3::Dot(remaining, plane);
            if (previous.SqrMagnitude() > 0 && Vector3::Dot(remaining, previous) < 0) {
                // Wedged between two surfaces: go along their crease, or stop.
                const Vector3 crease = Vector3::Cross(previous, plane).Normalized();
                remaining = crease * Vector3::Dot(remaining, crease);
            }
            if (Vector3::Dot(remaining, move) <= 0) break;  // never turn back
            previous = plane;
        }
        return pos;
    }

    detail::PhysicsState& m_state;
    const CharacterController& m_self;
    float m_radius;
    float m_height;
    float m_skin;
    float m_cosLimit;
};

CollisionFlags Classify(const Vector3& normal) {
    constexpr float kSideBand = 0.02f;  // normals within about a degree of horizontal are sides
    if (normal.y > kSideBand) return CollisionFlags::Below;
    if (normal.y < -kSideBand) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

}  // namespace

CollisionFlags CharacterController::Move(const Vector3& displacement) {
    if (!Physics() || !IsActiveAndEnabled()) return CollisionFlags::None;
    detail::PhysicsState& state = Physics()->State();
    const float dt = GetWorld().GetTime().DeltaTime();
    if (displacement.Magnitude() < m_minMoveDistance) {
        m_flags = CollisionFlags::None;
        m_velocity = Vector3::Zero();
        return m_flags;
    }
    state.Sync();
    Transform& t = GetTransform();
    const Vector3 offset = t.Rotation() * Center();
    const Vector3 original = t.Position() + offset;
    Mover mover(state, *this);
    const Vector3 start = state.Depenetrate(*this, mover.Radius(), mover.Height(), original);
    const bool grounded = IsGrounded();
    Attempt attempt = mover.Run(start, displacement, grounded ? m_stepOffset : 0.0f);
    if (attempt.stepRejected) {
        attempt = mover.Run(start, displacement, 0.0f);
    } else if (grounded && m_stepOffset > 0) {
        // The lift raises the capsule into what hangs low over its way (a lintel, a beam over a
        // crouching player): where the lifted way is blocked and the level one is not, walk on
        // level.
        const Vector3 across(displacement.x, 0, displacement.z);
        const float wanted = across.Magnitude();
        auto gone = [&](const Attempt& a) {
            const Vector3 d = a.end - start;
            return Vector3(d.x, 0, d.z).Magnitude();
        };
        const float lifted = gone(attempt);
        if (wanted > 1e-6f && lifted < wanted * 0.99f) {
            Attempt level = mover.Run(start, displacement, 0.0f);
            if (gone(level) > lifted + 1e-4f) attempt = std::move(level);
        }
    }

    const std::uint64_t before = GetWorld().ChangeCount();
    t.SetPosition(attempt.end - offset);
    state.PlaceController(*this);
    state.AfterOwnWrite(before);

    CollisionFlags flags = CollisionFlags::None;
    for (const Contact& c : attempt.contacts) flags |= Classify(c.normal);
    m_flags = flags;
    m_velocity = dt > 0 ? (attempt.end - original) / dt : Vector3::Zero();

    // Contacts go to this object's components now, before Move returns.
    for (const Contact& c : attempt.contacts) {
        if (!detail::PhysicsState::Registered(*c.collider))
            continue;  // left during an earlier call
        ControllerHit hit;
        hit.controller = this;
        hit.collider = c.collider;
        hit.gameObject = &c.collider->GetGameObject();
        hit.rigidBody = c.collider->AttachedRigidBody();
        hit.point = c.point;
        hit.normal = c.normal;
        hit.moveDirection = c.direction;
        hit.moveLength = c.length;
        const auto& components = GetGameObject().Components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* comp = components[i].get();
            if (comp->IsActiveAndEnabled() && !comp->IsBeingDestroyed()) comp->OnControllerHit(hit);
        }
    }
    return flags;
}

}  // namespace lantern
