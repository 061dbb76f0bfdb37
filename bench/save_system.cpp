// Cost of the save system on the placeholder level (content/scenes/Level_A.json), with the
// services started by its bootstrapper and the save file in a temporary folder:
//   Save: SaveSystem::Save — the walks over every saveable component, encoding, and the
//     atomic replacement of d.snap (write, flush to disk, rename, flush the folder).
//   Load: SaveSystem::Load through the frame that performs it — the scene reload, reading
//     d.snap, and applying it to every saveable component.

#include "game/saving/save_system.h"
#include "game/saving/register_saving.h"
#include "game/services/register_services.h"
#include "game/services/service_locator.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"
#include "engine/runtime/register_engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using Ferrowin::SavingSystem::ISaveSystem;
using Halvory::ServiceLocator::ServiceLocator;

/// The placeholder level running with its services, data in a fresh temporary folder.
struct Level {
    Level() {
        lantern::RegisterEngine();
        Ferrowin::RegisterGameServices();
        Ferrowin::RegisterGameSaving();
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
    ISaveSystem& Saver() { return *ServiceLocator::Get<ISaveSystem>(); }

    std::filesystem::path data;
    lantern::Application app;
    lantern::World world;
};

void Save(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.Saver().Save();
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
