#pragma once
// A baked navigation mesh (Detour underneath) and the queries on it.

#include "engine/math/vector3.h"

#include <memory>
#include <optional>
#include <vector>

namespace lantern {

class DebugDraw;

namespace detail {
struct NavMeshData;
}

/// How far a path got.
enum class NavPathStatus {
    Complete,  ///< It reaches the asked-for end.
    Partial,   ///< It ends at the reachable point nearest the asked-for end.
    Invalid,   ///< No path: a point is not near the mesh.
};

/// A path along the mesh: its corners from start to end.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavPathStatus status = NavPathStatus::Invalid;
    /// Length along the corners, metres.
    float Length() const;
};

/// A navigation mesh. Built by the bake (NavMeshBuilder); queries are main-thread only.
class NavMesh {
public:
    explicit NavMesh(std::unique_ptr<detail::NavMeshData> data);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The path between two points, each first moved to the nearest point of the mesh within
    /// `searchRadius` metres (horizontally; twice that vertically). An unreachable end gives a
    /// partial path to the reachable point nearest it.
    NavMeshPath CalculatePath(const Vector3& from, const Vector3& to,
                              float searchRadius = 2.0f) const;
    /// The point of the mesh nearest `point` within `searchRadius` (horizontally; twice that
    /// vertically), if any.
    std::optional<Vector3> SamplePosition(const Vector3& point, float searchRadius = 2.0f) const;
    /// Number of walkable polygons.
    int PolygonCount() const;
    /// The settings' agent radius the mesh was baked for, metres.
    float AgentRadius() const;
    /// The settings' agent height the mesh was baked for, metres.
    float AgentHeight() const;

    /// Draws every polygon (filled) and its border.
    void DrawDebug(DebugDraw& draw) const;

    /// Detour's mesh and query, for the crowd; internal.
    detail::NavMeshData& Data() const { return *m_data; }

private:
    std::unique_ptr<detail::NavMeshData> m_data;
};

}  // namespace lantern
