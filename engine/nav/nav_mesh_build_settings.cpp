/*
 * Registers the bake settings with the type system, tying a field name to each member of the
 * struct. The names are what scene data spells, so changing one here changes what a scene must
 * write. Defaults stay in the struct.
 */
#include "engine/nav/nav_mesh_build_settings.h"

namespace lantern {

void NavMeshBuildSettings::Bind(TypeBuilder<NavMeshBuildSettings>& type) {
    type.Name("Lantern.NavMeshBuildSettings");
    type.Field("agentRadius", &NavMeshBuildSettings::agentRadius);
    type.Field("agentHeight", &NavMeshBuildSettings::agentHeight);
    type.Field("agentClimb", &NavMeshBuildSettings::agentClimb);
    type.Field("agentSlope", &NavMeshBuildSettings::agentSlope);
    type.Field("cellSize", &NavMeshBuildSettings::cellSize);
    type.Field("cellHeight", &NavMeshBuildSettings::cellHeight);
    type.Field("minRegionArea", &NavMeshBuildSettings::minRegionArea);
    type.Field("maxEdgeLength", &NavMeshBuildSettings::maxEdgeLength);
    type.Field("maxSimplificationError", &NavMeshBuildSettings::maxSimplificationError);
}

}  // namespace lantern
