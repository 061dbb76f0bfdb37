// One aimed-throw preview: TrajectoryRenderer::Draw computes the arc, casts its rays, finds the
// hit point and fills the line, which the renderer then reads as world points (goal: median at
// most 0.15 ms).
//   ArcAcrossTheRoom: in the furnished room (about 90 colliders), a throw from eye height at
//     10 m/s (an aimed throw of a 1 kg item), 20° up, across the room until it meets the far
//     wall (z 5); the counter "rays" says how many rays the preview cast (33: one per 0.03 s).
//   ArcIntoNothing: the same throw with nothing to meet: the longest preview, every one of its
//     599 rays cast.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"
#include "engine/runtime/register_engine.h"
#include "game/inventory/register_inventory.h"
#include "game/inventory/trajectory_renderer.h"
#include "physics_bench_scenes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace lantern;
using Ferrowin::Utility::TrajectoryRenderer;

void Preview(benchmark::State& state, bool furnished) {
    RegisterEngine();
    Ferrowin::RegisterGameInventory();
    World world;
    PhysicsWorld& physics = *world.AddSystem(std::make_unique<PhysicsWorld>(world));
    Scene* scene = nullptr;
    world.SetBuildList({"Bench"});
    world.SetSceneSource([&](World&, Scene& s) {
        scene = &s;
        return true;
    });
    world.LoadSceneNow("Bench");
    if (furnished) bench::FurnishedRoom(world);
    GameObject& arcObject = world.CreateObject("Arc", scene);
    LineRenderer& line = *arcObject.AddComponent<LineRenderer>();
    TrajectoryRenderer& arc = *arcObject.AddComponent<TrajectoryRenderer>();
    physics.SyncTransforms();

    const float up = 20 * Mathf::kDeg2Rad;
    const Vector3 origin(0.15f, 1.6f, -4.2f);
    const Vector3 direction(0, std::sin(up), std::cos(up));
    Vector3 hitPoint;
    bool hit = false;
    for (auto _ : state) {
        hit = arc.Draw(origin, direction, 10, 1, hitPoint);
        benchmark::DoNotOptimize(line.WorldPositions());
        benchmark::DoNotOptimize(hitPoint);
    }
    state.counters["rays"] = line.PositionCount() - 1;
    state.counters["hit"] = hit ? 1 : 0;
    state.counters["hit_z"] = hitPoint.z;
}

void ArcAcrossTheRoom(benchmark::State& state) { Preview(state, true); }
void ArcIntoNothing(benchmark::State& state) { Preview(state, false); }
BENCHMARK(ArcAcrossTheRoom)->Unit(benchmark::kMillisecond);
BENCHMARK(ArcIntoNothing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
