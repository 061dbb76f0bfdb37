#pragma once
// The navigation bake (Recast underneath): world-space triangles in, a NavMesh out.

#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_build_settings.h"

#include <memory>
#include <string>
#include <vector>

namespace lantern {

class Scene;

/// World-space triangles for a bake. Seen from above, a walkable triangle's corners run
/// clockwise, so Cross(b - a, c - a) points up (the colliders' triangles already do).
struct NavMeshGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  ///< Three vertex indices per triangle.
    int colliders = 0;           ///< How many colliders gave triangles.
};

/// The bake's view of a scene: the triangles of every collider it takes (see NavMeshModifier
/// for which those are), in hierarchy order.
NavMeshGeometry GatherNavMeshGeometry(const Scene& scene);

/// Builds a mesh from triangles. Null, with `error` filled, when nothing walkable is found or a
/// step of the bake fails.
std::unique_ptr<NavMesh> BuildNavMesh(const NavMeshGeometry& geometry,
                                      const NavMeshBuildSettings& settings, std::string& error);

}  // namespace lantern
