/*
 * Answers path and nearest-point queries on a Detour mesh and draws that mesh for debugging.
 * Points are first snapped to a polygon inside a search box, then a polygon corridor is found and
 * pulled straight into corners. Links are off-mesh connection polygons, reached by their bake
 * number through the links table in the shared mesh data. Opening or closing one changes its
 * polygon flags, which later path queries and the debug drawing both read.
 */
#include "engine/nav/nav_mesh.h"

#include "engine/nav/nav_mesh_data.h"
#include "engine/physics/debug_draw.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace lantern {

float NavMeshPath::Length() const {
    // Starting at the second corner makes an empty or single-corner path 0 long.
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        total += Vector3::Distance(corners[i - 1], corners[i]);
    return total;
}

NavMesh::NavMesh(std::unique_ptr<detail::NavMeshData> data) : m_data(std::move(data)) {}
NavMesh::~NavMesh() = default;

int NavMesh::PolygonCount() const { return m_data->polygons; }
int NavMesh::LinkCount() const { return static_cast<int>(m_data->links.size()); }

void NavMesh::SetLinkOpen(int link, bool open) {
    if (link < 0 || link >= LinkCount()) return;
    const dtPolyRef ref = m_data->links[static_cast<std::size_t>(link)];
    // A ref of 0 marks a link that is not in the mesh. Closing clears the polygon's flags, and a
    // Detour filter passes only polygons that share a flag with its include mask, so the mesh
    // needs no rebuild.
    if (ref) m_data->mesh->setPolyFlags(ref, open ? detail::kLinkFlag : 0);
}

bool NavMesh::IsLinkOpen(int link) const {
    if (link < 0 || link >= LinkCount()) return false;
    const dtPolyRef ref = m_data->links[static_cast<std::size_t>(link)];
    unsigned short flags = 0;
    return ref && dtStatusSucceed(m_data->mesh->getPolyFlags(ref, &flags)) &&
           (flags & detail::kLinkFlag) != 0;
}
float NavMesh::AgentRadius() const { return m_data->agentRadius; }
float NavMesh::AgentHeight() const { return m_data->agentHeight; }

std::optional<Vector3> NavMesh::SamplePosition(const Vector3& point, float searchRadius) const {
    // These are half-sizes: a searchRadius of 2 reaches 2 m to each side and 4 m up and down.
    const float extents[3] = {searchRadius, searchRadius * 2.0f, searchRadius};
    const float p[3] = {point.x, point.y, point.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour can report success with a ref of 0 when no polygon lies in the box, so both are
    // checked.
    if (dtStatusFailed(
            m_data->query->findNearestPoly(p, extents, &m_data->filter, &ref, nearest)) ||
        !ref)
        return std::nullopt;
    // Detour picks polygons by their bounds: the point itself may still lie outside the box.
    for (int i = 0; i < 3; ++i) {
        // With a searchRadius of 2, a nearest point 2.5 m away along x is refused here, though its
        // polygon's bounds touched the box.
        if (std::fabs(nearest[i] - p[i]) > extents[i]) return std::nullopt;
    }
    return Vector3(nearest[0], nearest[1], nearest[2]);
}

NavMeshPath NavMesh::CalculatePath(const Vector3& from, const Vector3& to,
                                   float searchRadius) const {
    NavMeshPath path;
    dtNavMeshQuery& q = *m_data->query;
    const float extents[3] = {searchRadius, searchRadius * 2.0f, searchRadius};
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float start[3];
    float end[3];
    // The statuses are not needed: a search that finds nothing leaves its ref at 0, and the path
    // is then returned without corners and still Invalid.
    q.findNearestPoly(a, extents, &m_data->filter, &startRef, start);
    q.findNearestPoly(b, extents, &m_data->filter, &endRef, end);
    if (!startRef || !endRef) return path;
    dtPolyRef polys[detail::kMaxPathPolygons];
    int count = 0;
    const dtStatus status = q.findPath(startRef, endRef, start, end, &m_data->filter, polys, &count,
                                       detail::kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return path;
    // findPath also succeeds when it cannot reach the end polygon, giving the corridor to the
    // closest one it found, so the last polygon is compared as well as the status detail.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    // The end must lie on the corridor's last polygon for the straight path, so it moves to that
    // polygon's closest point to the requested end.
    if (partial) q.closestPointOnPoly(polys[count - 1], b, end, nullptr);
    float straight[detail::kMaxPathPolygons * 3];
    unsigned char flags[detail::kMaxPathPolygons];
    dtPolyRef refs[detail::kMaxPathPolygons];
    int corners = 0;
    q.findStraightPath(start, end, polys, count, straight, flags, refs, &corners,
                       detail::kMaxPathPolygons);
    for (int i = 0; i < corners; ++i) {
        path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
        // Detour flags the corner where an off-mesh connection starts. The bound on i + 1
        // guarantees the corner that NavMeshPathLink's crossing runs to.
        if ((flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) && i + 1 < corners) {
            const auto& links = m_data->links;
            // The table is ordered by bake number, so the position of the matching ref is the link
            // number.
            const auto found = std::find(links.begin(), links.end(), refs[i]);
            if (found != links.end())
                path.links.push_back(
                    {static_cast<std::size_t>(i), static_cast<int>(found - links.begin())});
        }
    }
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

void NavMesh::DrawDebug(DebugDraw& draw) const {
    const dtNavMesh& mesh = *m_data->mesh;
    const Color fill(0.0f, 0.75f, 1.0f, 0.25f);
    const Color edge(0.0f, 0.2f, 0.3f, 1.0f);
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // Detour's tile slots are a fixed array; one without a header holds no tile.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // Off-mesh connections also sit in the polygon array but have no surface to fill; they
            // are drawn as lines below.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            auto vertex = [&](int index) {
                // Detail triangles index the polygon's own corners first, then its extra detail
                // vertices. With vertCount 6, index 5 is the last corner and index 6 the detail
                // vertex at vertBase.
                const float* v =
                    index < poly.vertCount
                        ? &tile->verts[poly.verts[index] * 3]
                        : &tile->detailVerts[(pd.vertBase + index - poly.vertCount) * 3];
                return Vector3(v[0], v[1], v[2]);
            };
            for (int j = 0; j < pd.triCount; ++j) {
                // Each detail triangle takes four bytes, three vertex indices and one of edge
                // flags, hence the stride of 4.
                const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
                draw.Triangle(vertex(tri[0]), vertex(tri[1]), vertex(tri[2]), fill);
            }
            for (int j = 0; j < poly.vertCount; ++j) {
                const float* v0 = &tile->verts[poly.verts[j] * 3];
                // The modulo closes the outline: with 6 corners, corner 5 joins back to corner 0.
                const float* v1 = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                draw.Line(Vector3(v0[0], v0[1], v0[2]), Vector3(v1[0], v1[1], v1[2]), edge);
            }
        }
        const Color link(1.0f, 0.4f, 0.9f, 1.0f);
        for (int i = 0; i < tile->header->offMeshConCount; ++i) {
            const dtOffMeshConnection& con = tile->offMeshCons[i];
            const dtPoly& poly = tile->polys[con.poly];
            // SetLinkOpen clears this flag on closing, so closed links are not drawn.
            if (!(poly.flags & detail::kLinkFlag)) continue;
            draw.Line(Vector3(con.pos[0], con.pos[1], con.pos[2]),
                      Vector3(con.pos[3], con.pos[4], con.pos[5]), link);
        }
    }
}

}  // namespace lantern
