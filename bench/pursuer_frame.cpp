// One frame of the pursuer on the demo house (content/scenes/PursuerDemo.json): its sight (the
// cone test and the sight and close rays), its state machine and the navigation agent's move.
//   PursuerFrame/1/chasing: the Host with the player in sight, replanning toward him every
//     frame (goal: median under 50 µs).
//   PursuerFrame/1/patrol: the Host walking to a waypoint with the player out of sight.
//   PursuerFrame/8/...: eight Hosts in the same house, to show the cost grows linearly.
// The crowd's move is one call for every agent, so the per-pursuer figure is the total over N.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"
#include "engine/runtime/register_engine.h"
#include "game/ai/ai_field_of_view.h"
#include "game/ai/ai_logic.h"
#include "game/ai/register_ai.h"
#include "game/audio/register_audio.h"
#include "game/language/register_language.h"
#include "game/player/register_player.h"
#include "game/saving/register_saving.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Demo {
    lantern::Application app;
    lantern::World world;
    std::vector<AILogic*> logic;
    std::vector<AIFieldOfView*> sight;
    lantern::NavMeshSystem* nav = nullptr;
    bool ok = false;

    Demo(int pursuers, bool chasing) {
        lantern::Log::SetSink([](lantern::LogLevel, std::string_view) {});
        lantern::RegisterEngine();
        Ferrowin::RegisterGameSaving();
        Ferrowin::RegisterGameLanguage();
        Ferrowin::RegisterGameAudio();
        Ferrowin::RegisterGamePlayer();
        Ferrowin::RegisterGameAi();
        app.SetPersistentDataPath(std::filesystem::temp_directory_path() / "stillhouse-bench");
        if (!lantern::InstallEngineSystems(world, app, {STILLHOUSE_CONTENT_DIR, true})) return;
        if (!world.LoadSceneNow("PursuerDemo")) return;
        world.Step(kDt);
        lantern::GameObject* host = world.Find("Host");
        lantern::GameObject* player = world.FindWithTag("Player");
        if (!host || !player) return;
        // The player stands in the kitchen doorway: in sight of a Host in the kitchen, or far
        // out of it (in the parlour) for the patrol.
        player->GetTransform().SetPosition(chasing ? lantern::Vector3(4.5f, 1.08f, -1.0f)
                                                   : lantern::Vector3(-9.0f, 1.08f, -3.0f));
        for (int i = 1; i < pursuers; ++i) {
            const lantern::Vector3 at(5.5f + 0.5f * static_cast<float>(i % 4), 0,
                                      -3.0f + 1.2f * static_cast<float>(i / 4));
            world.Instantiate(*host, at, lantern::Quaternion::Euler(0, 270, 0));
        }
        world.Step(kDt);
        for (AILogic* l : world.FindObjectsOfType<AILogic>()) {
            l->StartAILogic();
            logic.push_back(l);
            sight.push_back(l->GetComponent<AIFieldOfView>());
        }
        // Past the first pause: walking (patrol) or running after the player.
        for (int i = 0; i < 220; ++i) world.Step(kDt);
        nav = world.GetSystem<lantern::NavMeshSystem>();
        ok = nav && static_cast<int>(logic.size()) == pursuers;
    }
    ~Demo() { lantern::Log::SetSink({}); }

    void Frame() {
        for (std::size_t i = 0; i < logic.size(); ++i) {
            sight[i]->OnUpdate();
            logic[i]->OnUpdate();
        }
        nav->AfterUpdate(world);
    }
};

void PursuerFrame(benchmark::State& state) {
    const int pursuers = static_cast<int>(state.range(0));
    const bool chasing = state.range(1) != 0;
    Demo demo(pursuers, chasing);
    if (!demo.ok) {
        state.SkipWithError("the demo house did not load");
        return;
    }
    int chasingNow = 0;
    for (auto _ : state) {
        demo.Frame();
        // Keep them where they were measured: a Host that catches or loses the player starts over.
        state.PauseTiming();
        chasingNow = 0;
        for (AILogic* l : demo.logic) {
            if (l->isChasingPlayer) ++chasingNow;
            if (!l->isStartAILogic) l->StartAILogic();
        }
        state.ResumeTiming();
    }
    state.counters["pursuers"] = pursuers;
    state.counters["chasing"] = chasingNow;
    state.counters["per_pursuer_us"] = benchmark::Counter(
        static_cast<double>(pursuers),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(PursuerFrame)
    ->ArgNames({"pursuers", "chasing"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({8, 1})
    ->Args({8, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
