// 599 short consecutive rays in a furnished room, as the throw-arc preview casts them every
// frame while the player aims (goal: under 0.15 ms for all 599).
//   ThrowArcRays: the rays join the points of a slow helix through the room's free air, so no
//     ray hits and all 599 are cast; each is about 4 cm long, against the default layers.

#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "physics_bench_scenes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace lantern;

void ThrowArcRays(benchmark::State& state) {
    RegisterEnginePhysics();
    World world;
    PhysicsWorld& physics = *world.AddSystem(std::make_unique<PhysicsWorld>(world));
    bench::FurnishedRoom(world);
    std::vector<Vector3> points;
    for (int i = 0; i < 600; ++i) {
        const float t = static_cast<float>(i) / 600.0f;
        const float angle = t * 2.0f * Mathf::kPi;
        points.emplace_back(std::cos(angle) * 1.0f + 0.5f, 1.6f + 0.3f * std::sin(angle * 3),
                            std::sin(angle) * 1.0f - 0.5f);
    }
    const LayerMask layers = physics.DefaultRaycastLayers();
    physics.SyncTransforms();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const Vector3 d = points[i] - points[i - 1];
            auto hit = physics.Raycast(points[i - 1], d, d.Magnitude(), layers);
            if (hit) ++hits;
            benchmark::DoNotOptimize(hit);
        }
    }
    state.counters["rays"] = 599;
    state.counters["hits"] = hits;
}
BENCHMARK(ThrowArcRays)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
