/*
 * Keeps a body's settings and motion in its own members and mirrors them into a Bullet body while
 * it is in the physics world. Enabling and disabling add and remove it through the shared
 * PhysicsState, and setters for mass, damping, gravity and kinematic mode report there through
 * Changed. Velocity, force and sleep calls act on the Bullet body directly when it is live, and
 * otherwise mostly on members kept for its return.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

#include <algorithm>

namespace lantern {

using detail::FromBt;
using detail::ToBt;

void RigidBody::Bind(TypeBuilder<RigidBody>& type) {
    type.Name("Lantern.RigidBody");
    type.Field("mass", &RigidBody::m_mass);
    type.Field("drag", &RigidBody::m_drag);
    type.Field("angularDrag", &RigidBody::m_angularDrag);
    type.Field("useGravity", &RigidBody::m_useGravity);
    type.Field("isKinematic", &RigidBody::m_isKinematic);
    type.Operation("SetKinematic", &RigidBody::SetKinematic);
    type.Operation("SetUseGravity", &RigidBody::SetUseGravity);
    type.Operation("WakeUp", &RigidBody::WakeUp);
    type.Operation("Sleep", &RigidBody::Sleep);
}

// Removes the body here too, so that no record in PhysicsState outlives the component it refers
// to.
RigidBody::~RigidBody() {
    if (m_physics) m_physics->State().RemoveBody(*this);
}

void RigidBody::OnEnable() {
    PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (!physics) return;
    physics->State().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (m_physics) m_physics->State().RemoveBody(*this);
}

void RigidBody::Changed() {
    if (m_physics) m_physics->State().BodyChanged(*this);
}

void RigidBody::SetMass(float mass) {
    m_mass = mass;
    Changed();
}
void RigidBody::SetDrag(float drag) {
    m_drag = drag;
    Changed();
}
void RigidBody::SetAngularDrag(float drag) {
    m_angularDrag = drag;
    Changed();
}
void RigidBody::SetUseGravity(bool use) {
    m_useGravity = use;
    Changed();
}
void RigidBody::SetKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    Changed();
}

namespace {
// Gives the Bullet body only while its record is in the world; null sends callers to the kept
// members. The record owns the body, so fetch the pointer anew in each call.
btRigidBody* Live(const detail::BodyRecord* record) {
    return record && record->inWorld ? record->rigid.get() : nullptr;
}
}  // namespace

// The simulation changes a live body's velocity as it steps, so Bullet is asked first and the
// member answers only outside the world.
Vector3 RigidBody::Velocity() const {
    if (btRigidBody* rb = Live(m_record)) return FromBt(rb->getLinearVelocity());
    return m_velocity;
}

void RigidBody::SetVelocity(const Vector3& velocity) {
    m_velocity = velocity;
    m_sleeping = false;
    if (btRigidBody* rb = Live(m_record)) {
        rb->setLinearVelocity(ToBt(velocity));
        // Passing true makes Bullet activate even kinematic bodies, hence the check.
        if (!m_isKinematic) rb->activate(true);
    }
}

Vector3 RigidBody::AngularVelocity() const {
    if (btRigidBody* rb = Live(m_record)) return FromBt(rb->getAngularVelocity());
    return m_angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    m_angularVelocity = radiansPerSecond;
    m_sleeping = false;
    if (btRigidBody* rb = Live(m_record)) {
        rb->setAngularVelocity(ToBt(radiansPerSecond));
        if (!m_isKinematic) rb->activate(true);
    }
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    if (m_isKinematic) return;
    // The floor keeps the division below finite for a zero or negative mass.
    const float mass = std::max(m_mass, 0.0001f);
    btRigidBody* rb = Live(m_record);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            // Both modes end up in newtons: an acceleration of 3 on a mass of 2 gives 6.
            const Vector3 f = mode == ForceMode::Force ? force : force * mass;
            if (rb) {
                rb->applyCentralForce(ToBt(f));
            } else {
                m_pendingForce += f;
            }
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // An impulse of 10 on a mass of 2 adds 5 m/s. Going through Velocity and SetVelocity
            // makes this work outside the world as well.
            const Vector3 dv = mode == ForceMode::Impulse ? force / mass : force;
            SetVelocity(Velocity() + dv);
            break;
        }
    }
    m_sleeping = false;
    // Bullet does not wake a body when a force is applied, and a sleeping one would not move.
    if (rb) rb->activate(true);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (m_isKinematic) return;
    btRigidBody* rb = Live(m_record);
    switch (mode) {
        case ForceMode::Force:
            if (rb) rb->applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Through the inertia: the torque that gives this angular acceleration.
            if (rb) rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * ToBt(torque));
            break;
        case ForceMode::Impulse:
            if (rb) rb->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            // Needs no inertia, so it also works on the kept velocity without a live body.
            SetAngularVelocity(AngularVelocity() + torque);
            break;
    }
    m_sleeping = false;
    if (rb) rb->activate(true);
}

void RigidBody::WakeUp() {
    m_sleeping = false;
    if (btRigidBody* rb = Live(m_record)) {
        if (!m_isKinematic) rb->activate(true);
    }
}

void RigidBody::Sleep() {
    if (m_isKinematic) return;
    m_sleeping = true;
    if (btRigidBody* rb = Live(m_record)) {
        rb->setActivationState(ISLAND_SLEEPING);
    }
}

bool RigidBody::IsSleeping() const {
    // A kinematic body in the world never counts as asleep, whatever Bullet's activation state.
    if (btRigidBody* rb = Live(m_record)) return !m_isKinematic && !rb->isActive();
    return m_sleeping;
}

// Only the Transform changes here; the simulation picks up the pose at the next sync, which may be
// a query before the step.
void RigidBody::MovePosition(const Vector3& position) { GetTransform().SetPosition(position); }
void RigidBody::MoveRotation(const Quaternion& rotation) { GetTransform().SetRotation(rotation); }

}  // namespace lantern
