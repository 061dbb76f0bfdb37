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

/// A link that a path crosses (see NavMeshLink).
struct NavMeshPathLink {
    std::size_t corner = 0;  ///< The crossing runs from corners[corner] to corners[corner + 1].
    int link = -1;           ///< The link's number in the bake (NavMeshGeometry::links).
};

/// A path along the mesh: its corners from start to end.
struct NavMeshPath {
    std::vector<Vector3> corners;
    /// The links it crosses, in order.
    std::vector<NavMeshPathLink> links;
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
    /// Number of links the bake was given (those outside the mesh's bounds included).
    int LinkCount() const;
    /// Opens or closes link `link` (its number in the bake) to paths; unknown numbers and links
    /// left out of the mesh are ignored.
    void SetLinkOpen(int link, bool open);
    /// Whether link `link` is in the mesh and open.
    bool IsLinkOpen(int link) const;
    /// The settings' agent radius the mesh was baked for, metres.
    float AgentRadius() const;
    /// The settings' agent height the mesh was baked for, metres.
    float AgentHeight() const;

    /// Draws every polygon (filled) and its border, and every link (open: a line between its
    /// ends).
    void DrawDebug(DebugDraw& draw) const;

    /// Detour's mesh and query, for the crowd; internal.
    detail::NavMeshData& Data() const { return *m_data; }

private:
    std::unique_ptr<detail::NavMeshData> m_data;
};

}  // namespace lantern
