#pragma once
// Detour's objects behind a NavMesh (private to the navigation module).

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

namespace lantern::detail {

struct NavMeshData {
    NavMeshData() = default;
    ~NavMeshData() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;  ///< Walkable polygons and open links.
    /// Each link's off-mesh connection polygon, by link number (0: not in the mesh).
    std::vector<dtPolyRef> links;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    int polygons = 0;
};

/// Polygon flags of the bake: every walkable polygon carries this.
constexpr unsigned short kWalkableFlag = 1;
/// ... and every open link this (a closed link carries no flag, so no filter passes it).
constexpr unsigned short kLinkFlag = 2;
/// Longest corridor of a path query, in polygons.
constexpr int kMaxPathPolygons = 512;

}  // namespace lantern::detail
