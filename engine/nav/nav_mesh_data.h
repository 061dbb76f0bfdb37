#pragma once
// Detour's objects behind a NavMesh (private to the navigation module).

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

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
    dtQueryFilter filter;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    int polygons = 0;
};

/// Polygon flags of the bake: every walkable polygon carries this.
constexpr unsigned short kWalkableFlag = 1;
/// Longest corridor of a path query, in polygons.
constexpr int kMaxPathPolygons = 512;

}  // namespace lantern::detail
