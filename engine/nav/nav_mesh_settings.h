#pragma once
// The scene's navigation settings: the bake reads the first of these in the loaded scene.

#include "engine/core/component.h"
#include "engine/nav/nav_mesh_build_settings.h"

namespace lantern {

/// Put one in a scene to set how its navigation mesh is baked. Scene field: "settings", an
/// object with the fields of NavMeshBuildSettings ("agentRadius", "agentHeight",
/// "agentClimb", "agentSlope", "cellSize", "cellHeight", "minRegionArea", ...).
/// A scene without one is baked with the defaults.
class NavMeshSettings final : public Component {
    LANTERN_CLASS(NavMeshSettings, Component)
public:
    NavMeshBuildSettings settings;
};

}  // namespace lantern
