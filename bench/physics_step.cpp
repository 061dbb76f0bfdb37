// One physics step of a furnished room with 200 dynamic bodies in motion (goal: under 1 ms).
//   Step200Bodies: 100 crates and 100 balls dropped onto the floor and the furniture; each
//     timed step is one World::Step of one physics step (sync, simulate, write back, reports),
//     taken while the bodies are still falling and colliding. The scene is rebuilt (untimed)
//     every 40 steps so the bodies never come to rest.

#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "physics_bench_scenes.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace lantern;

struct Room {
    World world;
    PhysicsWorld* physics;
    Room() {
        physics = world.AddSystem(std::make_unique<PhysicsWorld>(world));
        bench::FurnishedRoom(world);
        for (int i = 0; i < 200; ++i) {
            GameObject& go = world.CreateObject("Body");
            const float x = -4.0f + static_cast<float>(i % 10) * 0.8f;
            const float z = -4.0f + static_cast<float>((i / 10) % 10) * 0.8f;
            const float y = 0.8f + static_cast<float>(i / 100) * 0.7f;
            go.GetTransform().SetPosition(Vector3(x, y, z));
            go.GetTransform().SetEulerAngles(Vector3(i * 11.0f, i * 7.0f, 0));
            if (i % 2) {
                go.AddComponent<BoxCollider>()->SetSize(Vector3(0.3f, 0.3f, 0.3f));
            } else {
                go.AddComponent<SphereCollider>()->SetRadius(0.15f);
            }
            go.AddComponent<RigidBody>()->SetMass(1.0f + static_cast<float>(i % 3));
        }
        for (int i = 0; i < 10; ++i) world.Step(0.02f);  // falling, the first contacts made
    }
};

void Step200Bodies(benchmark::State& state) {
    RegisterEnginePhysics();
    auto room = std::make_unique<Room>();
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 40 == 0) {
            state.PauseTiming();
            room = std::make_unique<Room>();
            state.ResumeTiming();
        }
        room->world.Step(0.02f);
    }
    state.counters["awake"] = room->physics->Stats().awakeBodies;
}
BENCHMARK(Step200Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
