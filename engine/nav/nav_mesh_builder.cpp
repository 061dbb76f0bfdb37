// The navigation bake: Recast's solo-mesh pipeline (rasterize, filter, regions, contours,
// polygons, detail), then Detour's mesh and query.

#include "engine/nav/nav_mesh_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_link.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_modifier_volume.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace lantern {

namespace {

/// Sends Recast's warnings and errors to our log.
class BakeContext final : public rcContext {
public:
    // Turns Recast's logging on and its timers off, since nothing here reads step timings; the
    // bake as a whole is timed by NavMeshSystem::Bake.
    BakeContext() : rcContext(true) { enableTimer(false); }

protected:
    // Progress messages are dropped, so what reaches the log is warnings and errors, both at error
    // level. A negative length is taken as zero, because cast to an unsigned size it would become
    // a huge one.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        Log::Error("[NavMesh.Bake] {0}",
                   std::string_view(msg, static_cast<std::size_t>(std::max(len, 0))));
    }
};

/// Recast objects freed with their own functions.
struct Heightfield {
    // Allocated with the wrapper and freed in its destructor, so each early return of BuildNavMesh
    // releases it. The wrappers that follow work the same way.
    rcHeightfield* p = rcAllocHeightfield();
    ~Heightfield() { rcFreeHeightField(p); }
};
struct CompactHeightfield {
    rcCompactHeightfield* p = rcAllocCompactHeightfield();
    ~CompactHeightfield() { rcFreeCompactHeightfield(p); }
};
struct ContourSet {
    rcContourSet* p = rcAllocContourSet();
    ~ContourSet() { rcFreeContourSet(p); }
};
struct PolyMesh {
    rcPolyMesh* p = rcAllocPolyMesh();
    ~PolyMesh() { rcFreePolyMesh(p); }
};
struct PolyMeshDetail {
    rcPolyMeshDetail* p = rcAllocPolyMeshDetail();
    ~PolyMeshDetail() { rcFreePolyMeshDetail(p); }
};

// Decides whether the bake takes a collider. The order of the tests matters: a modifier can bring
// in a rigid body's or an agent's collider, but not a disabled one, a trigger or a character
// controller, which are turned away before it is asked.
bool Baked(const Collider& c) {
    if (!c.IsActiveAndEnabled() || c.IsTrigger()) return false;
    if (dynamic_cast<const CharacterController*>(&c)) return false;
    const GameObject& go = c.GetGameObject();
    // An enabled modifier settles the matter in either direction. A disabled one is passed over,
    // and the default rules below apply.
    if (const NavMeshModifier* m = go.GetComponentInParent<NavMeshModifier>()) {
        if (m->IsEnabled()) return m->mode == NavMeshModifierMode::Include;
    }
    if (go.GetComponentInParent<NavMeshAgent>()) return false;
    return c.AttachedRigidBody() == nullptr;
}

}  // namespace

NavMeshGeometry GatherNavMeshGeometry(const Scene& scene) {
    NavMeshGeometry g;
    for (const GameObject* root : scene.Roots()) {
        for (const Collider* c : root->GetComponentsInChildren<Collider>()) {
            if (!Baked(*c)) continue;
            // The size before the call shows whether this collider added triangles; one that added
            // none is not counted.
            const std::size_t before = g.triangles.size();
            c->AppendTriangles(g.vertices, g.triangles);
            if (g.triangles.size() > before) ++g.colliders;
        }
    }
    for (const GameObject* root : scene.Roots()) {
        for (const NavMeshModifierVolume* v :
             root->GetComponentsInChildren<NavMeshModifierVolume>())
            if (v->IsActiveAndEnabled()) g.blocked.push_back(v->WorldBounds());
    }
    // The links come from the same function that NavMeshSystem::Bake calls for its own list, so
    // index i means the same link in both. The radius is raised to at least 1 cm.
    for (const NavMeshLink* link : GatherNavMeshLinks(scene)) {
        g.links.push_back({link->WorldStart(), link->WorldEnd(), std::max(link->radius, 0.01f),
                           link->bidirectional});
    }
    return g;
}

std::vector<NavMeshLink*> GatherNavMeshLinks(const Scene& scene) {
    std::vector<NavMeshLink*> links;
    for (const GameObject* root : scene.Roots()) {
        // The argument asks for inactive links too. They are baked like the rest and closed
        // afterwards, so that enabling one later needs no new bake.
        for (NavMeshLink* link : root->GetComponentsInChildren<NavMeshLink>(true))
            links.push_back(link);
    }
    return links;
}

// Runs in stages, each reading the result of the one before: triangles to voxel spans, spans to
// regions, regions to contours and polygons, polygons to Detour's tile. A stage that fails fills
// the error and returns null, and the local wrappers free what was made so far.
std::unique_ptr<NavMesh> BuildNavMesh(const NavMeshGeometry& geometry,
                                      const NavMeshBuildSettings& s, std::string& error) {
    if (geometry.triangles.empty()) {
        error = "no geometry to bake";
        return nullptr;
    }
    BakeContext ctx;
    const int nverts = static_cast<int>(geometry.vertices.size());
    const int ntris = static_cast<int>(geometry.triangles.size() / 3);
    // Recast wants a flat array of floats, x, y, z for each vertex, so vertex 2 begins at index 6.
    // The triangle indices already have the layout it expects and are passed on uncopied.
    std::vector<float> verts(geometry.vertices.size() * 3);
    for (std::size_t i = 0; i < geometry.vertices.size(); ++i) {
        verts[i * 3] = geometry.vertices[i].x;
        verts[i * 3 + 1] = geometry.vertices[i].y;
        verts[i * 3 + 2] = geometry.vertices[i].z;
    }
    const int* tris = geometry.triangles.data();

    // A radius of zero or less would give a zero or negative cell size below, and the divisions by
    // it would fail, so 1 cm is the least.
    const float radius = std::max(s.agentRadius, 0.01f);
    rcConfig cfg{};
    // With the default radius of 0.5 m the cells are 0.25 m wide. Half of that is 0.125 m, over
    // the cap, so they are 0.05 m high.
    cfg.cs = s.cellSize > 0 ? s.cellSize : radius / 2.0f;
    // Fine vertical samples keep the mesh within a few centimetres of the floors, so that
    // distances measured in 3D from an agent to a point on the floor stay honest.
    cfg.ch = s.cellHeight > 0 ? s.cellHeight : std::min(cfg.cs * 0.5f, 0.05f);
    cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.9f);
    // Recast takes these limits in whole cells. Height and radius round up and climb rounds down,
    // so that rounding errs towards less walkable ground. With the defaults, 2 m of headroom is 40
    // cells, a 0.4 m climb is 8 and a 0.5 m radius is 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Region areas are counted in cells, hence the division by the area of one cell. With 0.25 m
    // cells, 1 m² is 16 cells, and the 20 m² below which regions may be merged into neighbours is
    // 320.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    Heightfield solid;
    if (!rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch)) {
        error = "out of memory for a " + std::to_string(cfg.width) + " x " +
                std::to_string(cfg.height) + " grid";
        return nullptr;
    }
    // Every triangle starts as not walkable, and the next call marks those within the slope limit.
    // Steeper ones keep zero but are still rasterized, so walls and steep banks block the way.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris, ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris, areas.data(), ntris, *solid.p,
                              cfg.walkableClimb)) {
        error = "rasterizing failed";
        return nullptr;
    }
    // This filter makes low obstacles such as kerbs walkable, judging by the span beneath them. It
    // runs first so that the two after it can still rule out such spans at ledges or under low
    // ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

    CompactHeightfield chf;
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p)) {
        error = "building regions failed";
        return nullptr;
    }
    // Blocked boxes before the erosion, so that agents keep their radius off them too.
    for (const Bounds& box : geometry.blocked) {
        const Vector3 lo = box.Min();
        const Vector3 hi = box.Max();
        const float bmin[3] = {lo.x, lo.y, lo.z};
        const float bmax[3] = {hi.x, hi.y, hi.z};
        rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, *chf.p);
    }
    // The order is fixed: erosion shrinks the walkable area by the agent's radius, the distance
    // field measures what is left, and the regions grow from that field. The short-circuit stops
    // at the first failure.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) ||
        !rcBuildDistanceField(&ctx, *chf.p) ||
        !rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building regions failed";
        return nullptr;
    }
    ContourSet cset;
    PolyMesh pmesh;
    PolyMeshDetail dmesh;
    if (!rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p) ||
        !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *dmesh.p)) {
        error = "building polygons failed";
        return nullptr;
    }
    // Tested here because Detour also refuses a mesh without polygons, and the message further
    // down would then blame its size.
    if (pmesh.p->npolys == 0) {
        error = "nothing walkable found";
        return nullptr;
    }
    // Recast's areas do not decide what a query may cross; Detour's filters go by these flags. A
    // polygon with flag 0 is passed by no filter that asks for the walkable flag.
    std::vector<unsigned short> flags(static_cast<std::size_t>(pmesh.p->npolys));
    for (int i = 0; i < pmesh.p->npolys; ++i) {
        flags[static_cast<std::size_t>(i)] =
            pmesh.p->areas[i] == RC_WALKABLE_AREA ? detail::kWalkableFlag : 0;
    }
    // Links: Detour's off-mesh connections, each numbered by its index (its user id).
    const std::size_t nlinks = geometry.links.size();
    // Six floats for each link, start then end, so link 2 begins at index 12. These arrays must
    // outlive the call to dtCreateNavMeshData, which reads them through plain pointers.
    std::vector<float> linkVerts(nlinks * 6);
    std::vector<float> linkRadii(nlinks);
    // Every link is baked open, whatever the state of its component. NavMeshSystem::Bake closes
    // the disabled ones once the mesh is in place.
    std::vector<unsigned short> linkFlags(nlinks, detail::kLinkFlag);
    std::vector<unsigned char> linkAreas(nlinks, RC_WALKABLE_AREA);
    std::vector<unsigned char> linkDirs(nlinks);
    std::vector<unsigned int> linkIds(nlinks);
    for (std::size_t i = 0; i < nlinks; ++i) {
        const NavMeshLinkEnds& l = geometry.links[i];
        const float ends[6] = {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z};
        std::copy(ends, ends + 6, linkVerts.begin() + static_cast<std::ptrdiff_t>(i * 6));
        linkRadii[i] = l.radius;
        linkDirs[i] = l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
        linkIds[i] = static_cast<unsigned int>(i);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = flags.data();
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = static_cast<int>(nlinks);
    // These three are in metres, unlike the values of the same names in the Recast configuration,
    // which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = radius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh.p->bmin);
    rcVcopy(params.bmax, pmesh.p->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // Detour allocates this buffer and it belongs to us until the mesh accepts it.
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
        error =
            "the mesh is too large for one tile (" + std::to_string(pmesh.p->nverts) + " vertices)";
        return nullptr;
    }
    auto data = std::make_unique<detail::NavMeshData>();
    data->mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh frees the buffer once init succeeds. When init fails the
    // buffer is still ours, hence the dtFree; the mesh object itself goes with the NavMeshData.
    if (dtStatusFailed(data->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        error = "the mesh data was refused";
        return nullptr;
    }
    data->query = dtAllocNavMeshQuery();
    if (dtStatusFailed(data->query->init(data->mesh, 4096))) {
        error = "the query could not be made";
        return nullptr;
    }
    // Path queries may use ground and open links alike. The crowd has a filter of its own, set in
    // NavMeshSystem::SetMesh, that leaves links out.
    data->filter.setIncludeFlags(detail::kWalkableFlag | detail::kLinkFlag);
    data->links.assign(nlinks, 0);
    // A const reference picks the public overload of getTile; the non-const one is private in
    // Detour.
    const dtNavMesh& built = *data->mesh;
    if (const dtMeshTile* tile = built.getTile(0); tile && tile->header) {
        // Detour leaves out connections whose start lies outside the tile, so the position in its
        // list need not match ours. The user id leads back to our number: if link 0 was left out,
        // the first entry here carries id 1.
        for (int i = 0; i < tile->header->offMeshConCount; ++i) {
            const dtOffMeshConnection& con = tile->offMeshCons[i];
            if (con.userId < nlinks)
                data->links[con.userId] = built.getPolyRefBase(tile) | con.poly;
        }
    }
    for (std::size_t i = 0; i < nlinks; ++i) {
        if (!data->links[i]) {
            Log::Info(
                "[NavMesh.Bake] The link from ({0:.2f}, {1:.2f}, {2:.2f}) is outside the mesh's bounds; it is left out",
                geometry.links[i].start.x, geometry.links[i].start.y, geometry.links[i].start.z);
        }
    }
    // The radius kept is the one used for the bake, after the 1 cm minimum, not the raw setting.
    data->agentRadius = radius;
    data->agentHeight = s.agentHeight;
    data->polygons = pmesh.p->npolys;
    return std::make_unique<NavMesh>(std::move(data));
}

}  // namespace lantern
