#pragma once
// Rigid bodies: an object that physics moves (dynamic) or that code moves and physics feels
// (kinematic). The body's colliders are those on its object and on descendants that have no
// body of their own. An object without a body above its colliders is static.
//
// Dynamic bodies write their pose back to their object after every physics step; setting the
// object's pose by hand teleports the body (its velocity is kept). Kinematic bodies follow
// their object; their velocity is derived from how far it moved in a step.

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace lantern {

class PhysicsWorld;

namespace detail {
struct BodyRecord;
struct PhysicsState;
}  // namespace detail

/// How AddForce applies its vector.
enum class ForceMode {
    Force,           ///< Newtons, over the next step.
    Acceleration,    ///< Metres per second², over the next step, whatever the mass.
    Impulse,         ///< Newton-seconds, at once.
    VelocityChange,  ///< Metres per second, at once, whatever the mass.
};

/// A rigid body. Scene fields: "mass" (kg, default 1), "drag" (linear damping per second,
/// default 0), "angularDrag" (default 0.05), "useGravity" (default true), "isKinematic"
/// (default false).
///
/// Velocities can be read and set at any time; while the body is not in the physics world
/// (inactive object, disabled component) they are kept and applied when it comes back.
class RigidBody final : public Component {
    LANTERN_CLASS(RigidBody, Component)
public:
    RigidBody() = default;
    ~RigidBody() override;

    /// Mass in kilograms (> 0; smaller values are raised to 0.0001).
    float Mass() const { return m_mass; }
    void SetMass(float mass);
    /// Linear damping per second, 0 = none.
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    /// Angular damping per second.
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    /// Whether the world's gravity acts on the body.
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    /// Kinematic bodies follow their object and push dynamic ones; switchable at run time.
    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool kinematic);

    /// Linear velocity, metres per second, world space.
    Vector3 Velocity() const;
    /// Sets the linear velocity (wakes the body).
    void SetVelocity(const Vector3& velocity);
    /// Angular velocity, radians per second about each world axis.
    Vector3 AngularVelocity() const;
    /// Sets the angular velocity (wakes the body).
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    /// Applies a force or impulse at the centre of mass (wakes the body). No effect on a
    /// kinematic body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Applies a torque (N·m over the next step; Acceleration: rad/s² over the next step) or an
    /// angular impulse (Impulse: N·m·s through the body's inertia; VelocityChange: rad/s), about
    /// world axes, and wakes the body. The inertia is the physics world's: a body outside it
    /// (inactive object, disabled component) takes only VelocityChange. No effect on a
    /// kinematic body.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    /// Wakes a sleeping body.
    void WakeUp();
    /// Puts the body to sleep until something touches it or code wakes it.
    void Sleep();
    /// Whether the body rests asleep.
    bool IsSleeping() const;

    /// Moves the object (for kinematic bodies: the pose they reach at the next step).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsState;
    void Changed();

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    Vector3 m_velocity;         // kept while outside the world
    Vector3 m_angularVelocity;  // kept while outside the world
    bool m_sleeping = false;    // kept while outside the world
    Vector3 m_pendingForce;     // forces asked for while outside the world, in newtons
    PhysicsWorld* m_physics = nullptr;
    detail::BodyRecord* m_record = nullptr;
};

}  // namespace lantern
