/*
 * Keeps an agent's settings, destination and stop state, and leaves planning and movement to the
 * NavMeshSystem. Enabling registers the agent there, while disabling or destroying removes it.
 * Calls that change where it should go update the fields first and then ask the system to steer,
 * so the system sees the new state.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_system.h"

namespace lantern {

void NavMeshAgent::Bind(TypeBuilder<NavMeshAgent>& type) {
    type.Name("Lantern.NavMeshAgent");
    type.Field("speed", &NavMeshAgent::m_speed);
    type.Field("angularSpeed", &NavMeshAgent::m_angularSpeed);
    type.Field("acceleration", &NavMeshAgent::m_acceleration);
    type.Field("stoppingDistance", &NavMeshAgent::m_stoppingDistance);
    type.Field("radius", &NavMeshAgent::m_radius);
    type.Field("height", &NavMeshAgent::m_height);
    type.Field("baseOffset", &NavMeshAgent::m_baseOffset);
    type.Operation("SetIsStopped", &NavMeshAgent::SetIsStopped);
    type.Operation("ResetPath", &NavMeshAgent::ResetPath);
    type.Operation("SetSpeed", &NavMeshAgent::SetSpeed);
}

NavMeshAgent::~NavMeshAgent() {
    // An agent destroyed while still registered has to leave the system, which was handed a
    // reference to it.
    if (m_system) m_system->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    if (NavMeshSystem* system = GetWorld().GetSystem<NavMeshSystem>()) system->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (m_system) m_system->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // The destination is stored before any check, so HasPath is true even when this returns false
    // for an agent off the mesh.
    m_destination = target;
    m_hasDestination = true;
    m_arrived = false;
    if (m_system && m_crossing.active) return true;  // planned from the link's far end
    if (!m_system || m_index < 0) {
        // The flag keeps repeated calls from logging the same line again while it stays set.
        if (!m_reportedOffMesh) {
            Log::Info("[NavMeshAgent.SetDestination] '{0}' is not on a navigation mesh",
                      GetGameObject().Name());
            m_reportedOffMesh = true;
        }
        return false;
    }
    m_system->PlanGoal(*this);
    m_system->Steer(*this);
    return true;
}

void NavMeshAgent::ResetPath() {
    // The crossing is left untouched, so an agent on a link still finishes it.
    m_hasDestination = false;
    m_arrived = false;
    if (m_system) m_system->Steer(*this);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Setting the same state again returns early and does not steer anew.
    if (m_isStopped == stopped) return;
    m_isStopped = stopped;
    if (m_system) m_system->Steer(*this);
}

float NavMeshAgent::RemainingDistance() const {
    return m_system ? m_system->RemainingDistance(*this) : 0.0f;
}

bool NavMeshAgent::IsOnNavMesh() const { return m_system && m_system->OnMesh(*this); }

void NavMeshAgent::SetSpeed(float speed) {
    m_speed = speed;
    // Nothing is sent to the system here; the flag marks the changed parameters as still to be
    // applied.
    m_paramsDirty = true;
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    m_acceleration = acceleration;
    m_paramsDirty = true;
}

}  // namespace lantern
