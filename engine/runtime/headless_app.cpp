#include "engine/runtime/headless_app.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace lantern {

std::string RecordHeader(const HeadlessOptions& options) {
    std::string replay = fmt::format("stillhouse run --headless --input FILE --seed {0} --dt {1}",
                                     options.seed, options.dt);
    if (!options.scene.empty()) replay += " --scene " + options.scene;
    if (options.touch) replay += " --touch";
    return fmt::format("Input recorded by stillhouse (seed {0}, frame time {1} s).\nReplay: {2}",
                       options.seed, options.dt, replay);
}

int RunHeadless(const HeadlessOptions& options, const WorldSetup& setup) {
    Log::SetJsonLines(options.jsonLog);
    if (!(options.dt > 0) || !(options.seconds >= 0)) {
        Log::Error("[stillhouse] --dt must be above 0 and --seconds 0 or more");
        return 1;
    }
    // The record file is made before anything runs, so an unusable path costs nothing.
    std::unique_ptr<InputRecorder> recorder;
    if (options.recordFile) {
        std::string error;
        recorder = InputRecorder::Open(*options.recordFile, RecordHeader(options), error);
        if (!recorder) {
            Log::Error("[stillhouse] {0}", error);
            return 1;
        }
    }
    Application app;
    if (options.dataDir) app.SetPersistentDataPath(*options.dataDir);
    app.SetTouchControls(options.touch);

    World world;
    world.GetRandom().SetSeed(options.seed);
    // The wall clock of a stepped run moves with its frames, not with the machine.
    app.SetLocalClock([&world, start = app.LocalNowMicros()] {
        return start + std::llround(world.GetTime().RealTime() * 1e6);
    });
    Resources* resources = InstallEngineSystems(world, app, {options.contentDir, true});
    if (!resources) return 1;
    if (options.inputFile) {
        std::string error;
        if (!AttachScriptedInput(world, *options.inputFile, error)) {
            Log::Error("[stillhouse] {0}", error);
            return 1;
        }
    }
    if (setup && !setup(world)) return 1;
    if (recorder) recorder->Attach(*InputSystem::Of(world));

    const std::optional<std::string> first = resources->MakeFirstScene(options.scene);
    if (!first) return 1;
    const std::string& scene = *first;
    Log::Info("[stillhouse] Running '{0}' headless for {1} s at dt {2} (seed {3})", scene,
              options.seconds, options.dt, options.seed);
    if (!world.LoadSceneNow(scene)) {
        Log::Error("[stillhouse] Scene '{0}' could not be loaded", scene);
        return 1;
    }
    const auto frames = static_cast<std::uint64_t>(std::llround(options.seconds / options.dt));
    for (std::uint64_t i = 0; i < frames && !app.QuitRequested(); ++i) world.Step(options.dt);
    if (recorder) {
        std::string error;
        if (!recorder->Finish(error)) {
            Log::Error("[stillhouse] {0}", error);
            return 1;
        }
        Log::Info("[stillhouse] Recorded {0} input events to {1}", recorder->EventCount(),
                  recorder->File().string());
    }
    Log::Info("[stillhouse] Stopped after {0} frames, {1:.2f} s of game time",
              world.GetTime().FrameCount(), world.GetTime().GameTime());
    return 0;
}

}  // namespace lantern
