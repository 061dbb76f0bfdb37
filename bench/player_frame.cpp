// One frame of the player on the demo course (goal: median under 30 µs).
//   PlayerFrameOnCourse: content/scenes/PlayerDemo with its engine systems (input, UI, physics,
//     navigation, silent audio); each frame is 0.02 s, so it holds exactly one physics step. The
//     player walks forward and turns a little every frame (a circle of about 4.6 m), so the
//     input facade, the motor's frame tick and physics step, the ladder test, the camera look
//     with its head bob and footstep timing and the capsule mover all do their full work, with
//     the course's checkpoints and the rest of the scene in the same step.
//   PlayerFrameOnCourseTouch: the same with the touch controls: a finger holds the joystick
//     forward and another drags on the look pad.
// Run: build/release/bench/bench_player_frame --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"
#include "engine/runtime/register_engine.h"
#include "game/player/register_player.h"
#include "game/saving/register_saving.h"

namespace {

using namespace lantern;

struct Course {
    Application app;
    std::unique_ptr<World> world;

    bool Open(bool touch, benchmark::State& state) {
        RegisterEngine();
        Ferrowin::RegisterGameSaving();
        Ferrowin::RegisterGamePlayer();
        app.SetPersistentDataPath(std::filesystem::temp_directory_path() /
                                  ("stillhouse-bench-player-" + std::to_string(getpid())));
        app.SetTouchControls(touch);
        world = std::make_unique<World>();
        if (!InstallEngineSystems(*world, app, {STILLHOUSE_CONTENT_DIR, true}) ||
            !world->LoadSceneNow("PlayerDemo")) {
            state.SkipWithError("the PlayerDemo scene did not load");
            return false;
        }
        InputSystem::Of(*world)->SetScreenSize({1280, 720});
        for (int i = 0; i < 30; ++i) world->Step(0.02f);  // starts, lands
        return true;
    }
    ~Course() {
        world.reset();
        std::error_code ignored;
        std::filesystem::remove_all(app.PersistentDataPath(), ignored);
    }
};

void PlayerFrameOnCourse(benchmark::State& state) {
    Course course;
    if (!course.Open(false, state)) return;
    InputSystem& input = *InputSystem::Of(*course.world);
    input.Push(InputEvent::KeyDown(Key::W));
    for (auto _ : state) {
        input.Push(InputEvent::MouseMove({5, 0}));
        course.world->Step(0.02f);
    }
}
BENCHMARK(PlayerFrameOnCourse)->Unit(benchmark::kMicrosecond);

void PlayerFrameOnCourseTouch(benchmark::State& state) {
    Course course;
    if (!course.Open(true, state)) return;
    InputSystem& input = *InputSystem::Of(*course.world);
    input.Push(InputEvent::FingerDown(0, {193, 180}));
    input.Push(InputEvent::FingerMove(0, {193, 260}));
    input.Push(InputEvent::FingerDown(1, {700, 450}));
    float x = 700;
    for (auto _ : state) {
        x = x > 1000 ? 700 : x + 3;
        input.Push(InputEvent::FingerMove(1, {x, 450}));
        course.world->Step(0.02f);
    }
}
BENCHMARK(PlayerFrameOnCourseTouch)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
