// Cost of the frame loop and of loading scene files.
//   FrameOf10kObjects: one World::Step over 10,000 objects with 3 components each whose
//     OnUpdate does nothing (goal: under 1 ms per frame).
//   LoadScene2000: loading a 2,000-object scene from JSON (goal: under 50 ms).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/register_core.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

class Idle final : public lantern::Component {
    LANTERN_CLASS(Idle, lantern::Component)
public:
    float speed = 1;
    int count = 0;
    void OnUpdate() override {}
};
void Idle::Bind(lantern::TypeBuilder<Idle>& type) {
    type.Name("Bench.Idle");
    type.Field("speed", &Idle::speed);
    type.Field("count", &Idle::count);
}

void FrameOf10kObjects(benchmark::State& state) {
    lantern::World world;
    lantern::Scene* scene = nullptr;
    world.SetBuildList({"Bench"});
    world.SetSceneSource([&](lantern::World&, lantern::Scene& s) {
        scene = &s;
        return true;
    });
    world.LoadSceneNow("Bench");
    for (int i = 0; i < 10000; ++i) {
        auto& go = world.CreateObject("Object" + std::to_string(i), scene);
        go.AddComponent<Idle>();
        go.AddComponent<Idle>();
        go.AddComponent<Idle>();
    }
    world.Step(1.f / 60.f);  // the first frame runs every OnStart
    for (auto _ : state) world.Step(1.f / 60.f);
    // Component updates per second; its inverse is the cost of one update.
    state.counters["updates"] = benchmark::Counter(
        30000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(FrameOf10kObjects)->Unit(benchmark::kMicrosecond);

void LoadScene2000(benchmark::State& state) {
    lantern::RegisterEngineCore();
    auto& registry = lantern::TypeRegistry::Instance();
    registry.AddToLibrary(registry.OpenLibrary("Bench"), lantern::TypeOf<Idle>());
    const auto dir =
        std::filesystem::temp_directory_path() / ("stillhouse-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "project.json") << R"({"scenes": ["Big"]})";
    {
        // 200 rooms of 10 objects: a parent with 9 children, each with a component.
        std::ofstream scene(dir / "scenes/Big.json");
        scene << "{\"objects\": [\n";
        for (int room = 0; room < 200; ++room) {
            scene << (room ? ",\n" : "") << "{\"id\": \"room" << room << "\", \"name\": \"Room"
                  << room << "\", \"pos\": [" << room << ", 0, 0], \"children\": [";
            for (int c = 0; c < 9; ++c) {
                scene
                    << (c ? "," : "") << "{\"name\": \"Item" << c << "\", \"pos\": [0, " << c
                    << ", 0], \"rot\": [0, 45, 0], \"components\": [{\"type\": \"Bench.Idle\", \"speed\": 2.5, \"count\": "
                    << c << "}]}";
            }
            scene << "]}";
        }
        scene << "\n]}\n";
    }
    lantern::World world;
    auto* resources = world.AddSystem(std::make_unique<lantern::Resources>(world, dir));
    resources->Install();
    for (auto _ : state) {
        if (!world.LoadSceneNow("Big")) state.SkipWithError("scene did not load");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(LoadScene2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
