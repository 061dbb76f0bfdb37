// Level_A's bedroom as a player first sees it, drawn by the game's renderer into a real window
// of 1280 x 720 with whatever GL the machine has (llvmpipe on the team's machines):
//   BedroomFrame/100, /75, /50: one whole frame (World::Step with the renderer's end of frame,
//     then the window's swap), with the settings' 3D resolution chosen at that percentage the
//     way a player does it (the drop-down). Wall-clock time: the GL work runs on the driver's
//     threads. Goal: at 50 % the frame takes at most 60 % of the 100 % frame's time.
// Run it in a window under Xvfb (without a display SDL's offscreen driver is used), from the
// source tree:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/test/bench/bench_level_a_render
//   --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/sdl_window.h"
#include "engine/core/log.h"
#include "engine/gl/render_system.h"
#include "engine/input/input_system.h"
#include "engine/ui/dropdown.h"
#include "game/ai/ai_logic.h"
#include "level_world.h"

namespace {

using stillhouse::level::LevelWorld;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// The window and the level in the bedroom, made once for every run (loading takes seconds).
class Bedroom {
public:
    Bedroom() {
        char pattern[] = "/tmp/stillhouse-render-bench-XXXXXX";
        if (const char* made = mkdtemp(pattern)) m_data = made;
        // A player who has started before: past the first-start panel, in English.
        std::ofstream(m_data / "prefs.json")
            << R"({"ints": {"FirstStart": 1, "firstStartGame": 1, "Language": 1}})";
        lantern::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        m_window.emplace(settings);
        m_level.emplace(STILLHOUSE_CONTENT_DIR, m_data);
    }
    ~Bedroom() {
        m_level.reset();
        m_window.reset();
        std::error_code ignored;
        if (!m_data.empty()) std::filesystem::remove_all(m_data, ignored);
    }

    /// False with `error` when there is no window or the level does not load.
    bool Open(std::string& error) {
        if (m_render) return true;
        if (!m_window->Ok()) {
            error = "no OpenGL window: " + m_window->Error();
            return false;
        }
        if (!m_level->Load() || !m_level->Play()) {
            error = "Level_A did not load";
            return false;
        }
        lantern::World& world = m_level->World();
        lantern::InputSystem::Of(world)->SetScreenSize({kWidth, kHeight});
        m_render = world.AddSystem(std::make_unique<lantern::RenderSystem>(world, kWidth, kHeight));
        if (!m_render->Ok()) {
            error = "the renderer did not start";
            return false;
        }
        m_level->Run(1.0);
        // The Host walks his rounds: he would wander into the view.
        if (auto* host = m_level->Get<AILogic>("Host")) host->GetGameObject().SetActive(false);
        m_level->StandAt({-3.2f, 3, -1.9f}, {-7.2f, 3.5f, -4.6f});
        return true;
    }

    /// Chooses the settings' 3D resolution entry; false when the menu has no such drop-down.
    bool ChooseResolution(int entry) {
        auto* dropdown = m_level->Get<lantern::Dropdown>("RenderScale");
        if (!dropdown) return false;
        dropdown->SetValue(entry);
        return true;
    }

    void Frame() {
        m_level->Step();
        m_window->Swap();
    }

    const lantern::RenderStats& Stats() const { return m_render->Stats(); }

private:
    std::filesystem::path m_data;
    std::optional<lantern::SdlWindow> m_window;
    std::optional<LevelWorld> m_level;
    lantern::RenderSystem* m_render = nullptr;
};

std::unique_ptr<Bedroom> g_bedroom;

void BedroomFrame(benchmark::State& state) {
    const int percent = static_cast<int>(state.range(0));
    const int entry = percent == 100 ? 0 : percent == 75 ? 1 : 2;
    std::string error;
    if (!g_bedroom->Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!g_bedroom->ChooseResolution(entry)) {
        state.SkipWithError("the settings have no RenderScale drop-down");
        return;
    }
    for (int i = 0; i < 5; ++i) g_bedroom->Frame();
    for (auto _ : state) g_bedroom->Frame();
    const lantern::RenderStats& s = g_bedroom->Stats();
    state.counters["view_w"] = s.sceneWidth;
    state.counters["view_h"] = s.sceneHeight;
}
BENCHMARK(BedroomFrame)
    ->Arg(100)
    ->Arg(75)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    lantern::Log::SetSink([](lantern::LogLevel level, std::string_view line) {
        if (level == lantern::LogLevel::Error)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_bedroom = std::make_unique<Bedroom>();
    benchmark::RunSpecifiedBenchmarks();
    g_bedroom.reset();
    benchmark::Shutdown();
    lantern::Log::SetSink({});
    return 0;
}
