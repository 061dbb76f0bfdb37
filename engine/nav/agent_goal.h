#pragma once
// Sends its object's navigation agent to a target and tells when it arrives: for demo and
// test scenes.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {

class GameObject;

/// At its first frame sets the NavMeshAgent on its object walking to `target`'s position, and
/// logs "[AgentGoal] '<name>' arrived at '<target>' (<d> m away, velocity <v>)" once it has
/// stopped there. Scene field: "target" (an object id).
class AgentGoal final : public Component {
    LANTERN_CLASS(AgentGoal, Component)
public:
    Ref<GameObject> target;

    /// Whether the arrival was logged.
    bool Arrived() const { return m_arrived; }

    void OnStart() override;
    void OnUpdate() override;

private:
    bool m_sent = false;
    bool m_arrived = false;
};

}  // namespace lantern
