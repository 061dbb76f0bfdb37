#pragma once
// Navigation agents: an object that walks the navigation mesh to a destination (DetourCrowd
// underneath), turning to face where it goes. The NavMeshSystem moves agents once per frame,
// after every OnUpdate, by the frame's scaled time.

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace lantern {

class NavMeshSystem;

/// An agent. Scene fields: "speed" (m/s, default 3.5), "angularSpeed" (degrees/s, 120),
/// "acceleration" (m/s², 8), "stoppingDistance" (m, 0), "radius" (m, 0.5), "height" (m, 2),
/// "baseOffset" (m, 0: how far the object's origin sits above the mesh).
///
/// Enabling the agent binds it to the mesh at its object's position; disabling it lets code
/// place the object anywhere; enabling it again binds it there and it carries on towards its
/// destination. Moving the object by hand while enabled does the same.
/// The agent moves its object's transform; colliders on it move along as static colliders,
/// so give the object a kinematic RigidBody if they must set off triggers.
///
/// A path may cross links (NavMeshLink): the agent walks to the link's start and is then
/// carried across at the link's speed, out of the crowd (IsOnLink). Meanwhile a new
/// destination is kept for the far end, a stop holds it where it is on the link, and ResetPath
/// lets it finish the crossing and stand there.
class NavMeshAgent final : public Component {
    LANTERN_CLASS(NavMeshAgent, Component)
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    /// Walks to `target`; if it cannot be reached, to the reachable point nearest it, with one
    /// information line (not repeated while the unreachable destinations that follow stay
    /// within a metre of the one reported). False (with one information line) when the agent
    /// is not on a mesh.
    bool SetDestination(const Vector3& target);
    /// The destination asked for last.
    const Vector3& Destination() const { return m_destination; }
    /// Forgets the destination: the agent stops where it is.
    void ResetPath();
    /// A stopped agent stands (braking at its acceleration) but keeps its destination.
    bool IsStopped() const { return m_isStopped; }
    void SetIsStopped(bool stopped);
    /// Velocity, m/s; exactly zero while the agent stands.
    const Vector3& Velocity() const { return m_velocity; }
    /// Distance left along the path, m (0 without a destination).
    float RemainingDistance() const;
    /// Whether the agent has a destination it has not reached.
    bool HasPath() const { return m_hasDestination && !m_arrived; }
    /// Whether the agent stands on the mesh.
    bool IsOnNavMesh() const;
    /// Whether the agent is crossing a link now.
    bool IsOnLink() const { return m_crossing.active; }

    float Speed() const { return m_speed; }
    void SetSpeed(float speed);
    float AngularSpeed() const { return m_angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { m_angularSpeed = degreesPerSecond; }
    float Acceleration() const { return m_acceleration; }
    void SetAcceleration(float acceleration);
    /// The agent stops this far (along its path) from its destination.
    float StoppingDistance() const { return m_stoppingDistance; }
    void SetStoppingDistance(float distance) { m_stoppingDistance = distance; }
    float Radius() const { return m_radius; }
    float Height() const { return m_height; }
    float BaseOffset() const { return m_baseOffset; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    float m_speed = 3.5f;
    float m_angularSpeed = 120.0f;
    float m_acceleration = 8.0f;
    float m_stoppingDistance = 0.0f;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    float m_baseOffset = 0.0f;

    NavMeshSystem* m_system = nullptr;  // set while registered
    int m_index = -1;                   // crowd slot, -1 when not on a mesh
    Vector3 m_destination;
    Vector3 m_goal;  // where the crowd walks: the destination or its nearest reachable point
    bool m_hasDestination = false;
    bool m_arrived = false;
    bool m_isStopped = false;
    bool m_paramsDirty = true;
    bool m_reportedUnreachable = false;
    Vector3 m_reportedTarget;  // the unreachable destination reported last
    bool m_reportedOffMesh = false;
    /// The first link on the way to the destination (the crowd walks to its start), and the
    /// crossing of it once under way.
    struct Crossing {
        int link = -1;  // -1: no link ahead
        Vector3 start;  // its ends, in the direction of travel
        Vector3 end;
        bool active = false;
        Vector3 points[3];  // the way across: start, the turn, end
        int next = 0;       // the point walked to now
        float speed = 1.0f;
    };
    Crossing m_crossing;
    Vector3 m_velocity;
    Vector3 m_written;  // object position the system wrote last
};

}  // namespace lantern
