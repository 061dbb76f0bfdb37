// Cost of the save system on the level (content/scenes/Level_A.json, every game type registered
// as the game does), with the services started by its bootstrapper and the save file in a
// temporary folder:
//   Save: SaveSystem::Save — the walks over every saveable component, encoding, and the
//     atomic replacement of d.snap (write, flush to disk, rename, flush the folder).
//   Load: SaveSystem::Load through the frame that performs it — the scene reload, reading
//     d.snap, and applying it to every saveable component.

#include "game/saving/save_system.h"
#include "engine/demo/register_demo.h"
#include "game/register_game.h"
#include "game/services/service_locator.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using Ferrowin::SavingSystem::ISaveSystem;
using Halvory::ServiceLocator::ServiceLocator;

/// The placeholder level running with its services, data in a fresh temporary folder.
struct Level {
    Level() {
        Ferrowin::RegisterGameModules();
        lantern::RegisterEngineDemo();
        lantern::Log::SetSink([](lantern::LogLevel, std::string_view) {});
        char pattern[] = "/tmp/stillhouse-bench-XXXXXX";
        data = mkdtemp(pattern);
        app.SetPersistentDataPath(data);
        world.AddSystem(std::make_unique<lantern::AppServices>(app));
        auto* resources =
            world.AddSystem(std::make_unique<lantern::Resources>(world, STILLHOUSE_CONTENT_DIR));
        resources->Install();
        world.LoadSceneNow("Level_A");
        world.Step(1.0f / 60.0f);
    }
    ~Level() {
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
        lantern::Log::SetSink({});
    }
    ISaveSystem& Saver() {
        ISaveSystem* saver = ServiceLocator::Get<ISaveSystem>();
        if (!saver) {
            std::fprintf(stderr, "error: the level started no save system\n");
            std::exit(1);
        }
        return *saver;
    }

    std::filesystem::path data;
    lantern::Application app;
    lantern::World world;
};

void Save(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.Saver().Save();
    std::error_code ignored;
    state.counters["bytes"] = static_cast<double>(
        std::filesystem::file_size(Ferrowin::SavingSystem::SaveSystem::SaveFilePath(), ignored));
}
BENCHMARK(Save)->Unit(benchmark::kMicrosecond);

void Load(benchmark::State& state) {
    Level level;
    level.Saver().Save();
    for (auto _ : state) {
        level.Saver().Load();
        level.world.Step(1.0f / 60.0f);
    }
}
BENCHMARK(Load)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
