#pragma once
// The navigation bake (Recast underneath): world-space triangles in, a NavMesh out.

#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_build_settings.h"
#include "engine/physics/bounds.h"

#include <memory>
#include <string>
#include <vector>

namespace lantern {

class Scene;

class NavMeshLink;

/// A link of a bake (see NavMeshLink), in world space.
struct NavMeshLinkEnds {
    Vector3 start;
    Vector3 end;
    float radius = 0.5f;  ///< How far, horizontally, from each end the mesh may lie.
    bool bidirectional = true;
};

/// World-space triangles for a bake. Seen from above, a walkable triangle's corners run
/// clockwise, so Cross(b - a, c - a) points up (the colliders' triangles already do).
struct NavMeshGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  ///< Three vertex indices per triangle.
    int colliders = 0;           ///< How many colliders gave triangles.
    /// Links to join the mesh's places by; a link's index here is its number in paths
    /// (NavMeshPathLink::link).
    std::vector<NavMeshLinkEnds> links;
    /// Boxes whose floor is not walkable (NavMeshModifierVolume), world space.
    std::vector<Bounds> blocked;
};

/// The bake's view of a scene: the triangles of every collider it takes (see NavMeshModifier
/// for which those are), in hierarchy order, the ends of every link of GatherNavMeshLinks, in
/// its order, and the boxes of the active modifier volumes.
NavMeshGeometry GatherNavMeshGeometry(const Scene& scene);
/// Every NavMeshLink of the scene, active or not, in hierarchy order.
std::vector<NavMeshLink*> GatherNavMeshLinks(const Scene& scene);

/// Builds a mesh from triangles. Null, with `error` filled, when nothing walkable is found or a
/// step of the bake fails.
std::unique_ptr<NavMesh> BuildNavMesh(const NavMeshGeometry& geometry,
                                      const NavMeshBuildSettings& settings, std::string& error);

}  // namespace lantern
