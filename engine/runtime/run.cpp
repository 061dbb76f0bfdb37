/*
 * Carries one run of the game from its options to an exit status, with the driver supplying what
 * differs between kinds of run. Start-up goes step by step, and a step that fails returns 1 before
 * the frame loop is reached. The loop then takes BeginFrame, one world step and EndFrame in turn
 * until the application asks to quit or the driver stops it. A recorder is opened early, attached
 * once the input system exists and finished after the loop.
 */
#include "engine/runtime/run.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"

#include <memory>

namespace lantern {

namespace {

/// Lets the driver close before the world it looks into goes, on every way out of RunGame.
struct CloseBeforeTheWorld {
    FrameDriver& driver;
    ~CloseBeforeTheWorld() { driver.Close(); }
};

}  // namespace

int RunGame(const RunOptions& options, FrameDriver& driver, const WorldSetup& setup) {
    Log::SetJsonLines(options.jsonLog);
    if (!driver.Check(options)) return 1;
    // The record file is made before anything opens or runs, so an unusable path costs nothing.
    std::unique_ptr<InputRecorder> recorder;
    if (options.recordFile) {
        std::string error;
        recorder = InputRecorder::Open(*options.recordFile, driver.RecordHeader(options), error);
        if (!recorder) {
            Log::Error("[stillhouse] {0}", error);
            return 1;
        }
    }
    if (!driver.Open()) return 1;

    // Declared before the world, so it is still alive while the world and the systems built from
    // it are torn down.
    Application app;
    if (options.dataDir) app.SetPersistentDataPath(*options.dataDir);
    app.SetTouchControls(options.touch);

    World world;
    // Declared after the world and therefore destroyed before it. Returns above this line, such as
    // a failed Open, do not call Close.
    CloseBeforeTheWorld closing{driver};
    // Seeded ahead of the driver, the systems and the game's setup, so that random numbers they
    // draw from the world already follow the seed.
    world.GetRandom().SetSeed(options.seed);
    driver.Prepare(world, app);
    Resources* resources =
        InstallEngineSystems(world, app, {options.contentDir, driver.SilentAudio()});
    if (!resources) return 1;
    if (options.inputFile) {
        std::string error;
        if (!AttachScriptedInput(world, *options.inputFile, error)) {
            Log::Error("[stillhouse] {0}", error);
            return 1;
        }
    }
    if (!driver.Install(world)) return 1;
    if (setup && !setup(world)) return 1;
    // The input system is there to dereference because InstallEngineSystems succeeded. Attaching
    // before the first scene loads means no stepped frame is missed.
    if (recorder) recorder->Attach(*InputSystem::Of(world));

    const std::optional<std::string> first = resources->MakeFirstScene(options.scene);
    if (!first) return 1;
    const std::string& scene = *first;
    driver.Started(scene, false);
    if (!world.LoadSceneNow(scene)) {
        Log::Error("[stillhouse] Scene '{0}' could not be loaded", scene);
        return 1;
    }
    driver.Started(scene, true);

    for (std::uint64_t frame = 0; !app.QuitRequested(); ++frame) {
        // Set afresh each turn: a driver that leaves it alone gets the fixed time, and one that
        // changes it affects this frame only.
        float dt = options.dt;
        if (!driver.BeginFrame(frame, dt)) break;
        world.Step(dt);
        // A status returned here bypasses the Finish call and the closing log lines below.
        if (const std::optional<int> status = driver.EndFrame(frame)) return *status;
    }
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
