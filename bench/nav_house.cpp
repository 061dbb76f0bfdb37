// The navigation mesh of a 2,000-collider house.
//   BakeHouse2000: gathering the triangles of the scene's static colliders and baking them
//     (what a scene load does; goal: under 250 ms).
//   PathAcrossHouse: one path query from a corner room to the opposite one, through about
//     ten doors (goal: under 50 µs).

#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/register_physics.h"
#include "physics_bench_scenes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace lantern;

struct House {
    World world;
    Scene* scene = nullptr;
    House() {
        RegisterEnginePhysics();
        RegisterEngineNav();
        world.SetBuildList({"House"});
        world.SetSceneSource([this](World& w, Scene& s) {
            scene = &s;
            bench::House(w, 2000);
            return true;
        });
        world.LoadSceneNow("House");
    }
};

void BakeHouse2000(benchmark::State& state) {
    House house;
    int polygons = 0;
    int colliders = 0;
    for (auto _ : state) {
        const NavMeshGeometry geometry = GatherNavMeshGeometry(*house.scene);
        std::string error;
        auto mesh = BuildNavMesh(geometry, NavMeshBuildSettings{}, error);
        if (!mesh) {
            state.SkipWithError(error.c_str());
            return;
        }
        polygons = mesh->PolygonCount();
        colliders = geometry.colliders;
    }
    state.counters["colliders"] = colliders;
    state.counters["polygons"] = polygons;
}
BENCHMARK(BakeHouse2000)->Unit(benchmark::kMillisecond);

void PathAcrossHouse(benchmark::State& state) {
    House house;
    std::string error;
    auto mesh = BuildNavMesh(GatherNavMeshGeometry(*house.scene), NavMeshBuildSettings{}, error);
    if (!mesh) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Vector3 from(-12.5f, 0, -12.5f);
    const Vector3 to(12.5f, 0, 12.5f);
    NavMeshPath path;
    for (auto _ : state) {
        path = mesh->CalculatePath(from, to);
        benchmark::DoNotOptimize(path);
    }
    if (path.status != NavPathStatus::Complete)
        state.SkipWithError("the path does not cross the house");
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["metres"] = path.Length();
}
BENCHMARK(PathAcrossHouse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
