/*
 * Puts the navigation types into the shared type registry with a single AddTypes call, all under
 * the library name "Lantern"; a type left off the list isn't registered here.
 */
#include "engine/nav/register_nav.h"

#include "engine/nav/agent_goal.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_build_settings.h"
#include "engine/nav/nav_mesh_link.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_modifier_volume.h"
#include "engine/nav/nav_mesh_settings.h"

namespace lantern {

void RegisterEngineNav() {
    TypeRegistry::Instance()
        .AddTypes<NavMeshBuildSettings, NavMeshSettings, NavMeshModifier, NavMeshLink,
                  NavMeshModifierVolume, NavMeshAgent, AgentGoal>("Lantern");
}

}  // namespace lantern
