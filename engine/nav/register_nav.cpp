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
    auto& registry = TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Lantern");
    registry.AddToLibrary(lib, TypeOf<NavMeshBuildSettings>());
    registry.AddToLibrary(lib, TypeOf<NavMeshSettings>());
    registry.AddToLibrary(lib, TypeOf<NavMeshModifier>());
    registry.AddToLibrary(lib, TypeOf<NavMeshLink>());
    registry.AddToLibrary(lib, TypeOf<NavMeshModifierVolume>());
    registry.AddToLibrary(lib, TypeOf<NavMeshAgent>());
    registry.AddToLibrary(lib, TypeOf<AgentGoal>());
}

}  // namespace lantern
