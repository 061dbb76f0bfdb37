// Level_A, the game's one level, as the game program runs it headless (every game type, the
// real content/ tree; tests/game/level/level_world.h):
//   LevelFrame: one whole frame during play (World::Step: every component, physics, the
//     navigation crowd, audio, the interface) while the player walks a loop through the ground
//     floor (hall, kitchen, back hall, study, dining room, living room and back) and the Host,
//     who has seen him, runs after him. Goal: median <= 0.5 ms.
//   LevelLoad: loading Level_A into a new world: parsing the scene and its templates, the
//     physics bodies, the navigation bake. Goal: <= 100 ms.
//   LevelSaveLoad: SaveSystem Save and then Load through the frame that performs it (the level
//     reloads, the save file is read and applied). Goal: <= 150 ms.
// Peak memory is measured on the game program itself, with the same walk played as input:
//   /usr/bin/time -v stillhouse run --headless --autoplay (its "Maximum resident set size").

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_system.h"
#include "game/ads/ads_custom_unit.h"
#include "game/ai/ai_logic.h"
#include "game/saving/i_save_system.h"
#include "game/scripting/health.h"
#include "game/services/service_locator.h"
#include "level_world.h"

namespace {

using lantern::Vector3;
using stillhouse::level::LevelWorld;

/// A fresh temporary data folder, removed at the end.
struct DataDir {
    DataDir() {
        char pattern[] = "/tmp/stillhouse-bench-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~DataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

struct QuietLog {
    QuietLog() {
        lantern::Log::SetSink([](lantern::LogLevel, std::string_view) {});
    }
    ~QuietLog() { lantern::Log::SetSink({}); }
};

/// The player's walk: the navigation mesh's path through the ground floor's rooms and back to
/// the start, as points every `step` metres (feet on the floor).
std::vector<Vector3> GroundFloorLoop(const lantern::NavMesh& mesh, float step) {
    const std::vector<Vector3> rooms = {{0, 0, -3},    {5.5f, 0, -3}, {4, 0, 3},     {0, 0, 3},
                                        {-5, 0, 2.5f}, {-5, 0, -2},   {-5, 0, 2.5f}, {0, 0, 3},
                                        {4, 0, 3},     {5.5f, 0, -3}, {0, 0, -3}};
    std::vector<Vector3> walk;
    for (std::size_t i = 0; i + 1 < rooms.size(); ++i) {
        const lantern::NavMeshPath path = mesh.CalculatePath(rooms[i], rooms[i + 1]);
        for (std::size_t c = 0; c + 1 < path.corners.size(); ++c) {
            const Vector3 a = path.corners[c];
            const Vector3 b = path.corners[c + 1];
            const int n = std::max(1, static_cast<int>((b - a).Magnitude() / step));
            for (int k = 0; k < n; ++k)
                walk.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
        }
    }
    return walk;
}

void LevelFrame(benchmark::State& state) {
    QuietLog quiet;
    DataDir data;
    LevelWorld level(STILLHOUSE_CONTENT_DIR, data.path);
    if (!level.Load() || !level.Play()) {
        state.SkipWithError("Level_A did not load");
        return;
    }
    auto* host = level.Get<AILogic>("Host");
    const auto* nav = level.World().GetSystem<lantern::NavMeshSystem>();
    if (!host || !nav || !nav->Mesh()) {
        state.SkipWithError("no Host or no navigation mesh");
        return;
    }
    level.Run(10);  // his line, then he sets off
    // Lives enough for the whole run: a catch does not end the game.
    if (auto* lives = level.Get<Health>("Lives")) lives->ChangeHealthBy(1000000);
    // The walk at 3.6 m/s (a little faster than the Host runs on Medium), one point a frame.
    const std::vector<Vector3> walk = GroundFloorLoop(*nav->Mesh(), 3.6f * LevelWorld::kDt);
    if (walk.size() < 100) {
        state.SkipWithError("no walk through the ground floor");
        return;
    }
    // The Host starts in the back hall; the player comes into his sight there.
    const Vector3 start = host->GetTransform().Position() + host->GetTransform().Forward() * 3.0f;
    std::size_t at = 0;
    float nearest = 1e9f;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const float d = (walk[i] - start).Magnitude();
        if (d < nearest) nearest = d, at = i;
    }
    long chasing = 0;
    long frames = 0;
    for (auto _ : state) {
        const Vector3 feet = walk[at];
        at = (at + 1) % walk.size();
        level.Player().SetPosition({feet.x, feet.y + 1.08f, feet.z});
        level.Step();
        state.PauseTiming();
        ++frames;
        if (host->isChasingPlayer) ++chasing;
        if (!host->isStartAILogic) host->StartAILogic();  // caught: on again at once
        if (level.World().GetTime().TimeScale() == 0) {   // the interstitial after a catch
            for (AdsCustomUnit* ad : level.World().FindObjectsOfType<AdsCustomUnit>())
                ad->CloseAd();
        }
        state.ResumeTiming();
    }
    state.counters["chasing_share"] = frames ? static_cast<double>(chasing) / frames : 0.0;
}
BENCHMARK(LevelFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void LevelLoad(benchmark::State& state) {
    QuietLog quiet;
    DataDir data;
    LevelWorld level(STILLHOUSE_CONTENT_DIR, data.path);
    for (auto _ : state) {
        if (!level.Load()) state.SkipWithError("Level_A did not load");
    }
}
BENCHMARK(LevelLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void LevelSaveLoad(benchmark::State& state) {
    QuietLog quiet;
    DataDir data;
    LevelWorld level(STILLHOUSE_CONTENT_DIR, data.path);
    if (!level.Load() || !level.Play()) {
        state.SkipWithError("Level_A did not load");
        return;
    }
    level.Run(1);
    using Ferrowin::SavingSystem::ISaveSystem;
    for (auto _ : state) {
        ISaveSystem* saver = Halvory::ServiceLocator::ServiceLocator::Get<ISaveSystem>();
        if (!saver) {
            state.SkipWithError("no save system");
            break;
        }
        saver->Save();
        saver->Load();
        level.Step();  // the reload and the loaded values applied
    }
}
BENCHMARK(LevelSaveLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
