/*
 * Sends the agent on the same object to the target's position at start, then polls each update
 * until that agent has no path left and stands still, and logs the arrival once.
 */
#include "engine/nav/agent_goal.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"

namespace lantern {

void AgentGoal::Bind(TypeBuilder<AgentGoal>& type) {
    type.Name("Lantern.AgentGoal");
    type.Field("target", &AgentGoal::target);
}

void AgentGoal::OnStart() {
    auto* agent = GetComponent<NavMeshAgent>();
    if (!agent || !target) return;
    // The position is read here once, so a target that moves later is not followed.
    m_sent = agent->SetDestination(target->GetTransform().Position());
}

void AgentGoal::OnUpdate() {
    auto* agent = GetComponent<NavMeshAgent>();
    if (!m_sent || m_arrived || !agent || !target || agent->HasPath()) return;
    // An agent without a path may still be moving; the exact test works because Velocity is
    // exactly zero while it stands.
    if (agent->Velocity().Magnitude() != 0.0f) return;
    m_arrived = true;
    const float away =
        Vector3::Distance(GetTransform().Position(), target->GetTransform().Position());
    Log::Info("[AgentGoal] '{0}' arrived at '{1}' ({2:.2f} m away, velocity {3})",
              GetGameObject().Name(), target->Name(), away, agent->Velocity().Magnitude());
}

}  // namespace lantern
