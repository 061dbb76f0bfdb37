/*
 * Steps the game without showing it, by handing RunGame a driver that only counts frames. Check
 * turns the seconds asked for into a frame total, and BeginFrame lets frames through until that
 * total is reached, leaving the frame time as RunGame set it. Check has to run before the rest,
 * since it also keeps the options pointer that Started reads.
 */
#include "engine/runtime/headless_app.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/application.h"

#include <fmt/format.h>

#include <cmath>

namespace lantern {

namespace {

/// Frames of a fixed length, as many as the seconds asked for; nothing shown.
class HeadlessDriver final : public FrameDriver {
public:
    bool Check(const RunOptions& options) override {
        // The comparisons are negated so that NaN is refused too; it would slip past a plain `dt
        // <= 0`.
        if (!(options.dt > 0) || !(options.seconds >= 0)) {
            Log::Error("[stillhouse] --dt must be above 0 and --seconds 0 or more");
            return false;
        }
        m_options = &options;
        // Rounded, not cut off: 1/60 as a float is slightly too large, so 10 s divides to just
        // under 600 and truncation would lose a frame. With 0 seconds the scene loads but no frame
        // is stepped.
        m_frames = static_cast<std::uint64_t>(std::llround(options.seconds / options.dt));
        return true;
    }
    std::string RecordHeader(const RunOptions& options) const override {
        return lantern::RecordHeader(options);
    }
    bool SilentAudio() const override { return true; }
    void Prepare(World& world, Application& app) override {
        // The wall clock of a stepped run moves with its frames, not with the machine.
        app.SetLocalClock([&world, start = app.LocalNowMicros()] {
            // RealTime is scaled from seconds to microseconds: 1.5 s into the run the clock reads
            // start + 1500000.
            return start + std::llround(world.GetTime().RealTime() * 1e6);
        });
    }
    void Started(const std::string& scene, bool loaded) override {
        if (loaded) return;
        Log::Info("[stillhouse] Running '{0}' headless for {1} s at dt {2} (seed {3})", scene,
                  m_options->seconds, m_options->dt, m_options->seed);
    }
    bool BeginFrame(std::uint64_t frame, float&) override { return frame < m_frames; }
    std::optional<int> EndFrame(std::uint64_t) override { return std::nullopt; }

private:
    const RunOptions* m_options = nullptr;
    std::uint64_t m_frames = 0;
};

}  // namespace

std::string RecordHeader(const RunOptions& options) {
    std::string replay = fmt::format("stillhouse run --headless --input FILE --seed {0} --dt {1}",
                                     options.seed, options.dt);
    // The scene and touch flags are added only when set, so a run with the defaults gives the
    // shortest command.
    if (!options.scene.empty()) replay += " --scene " + options.scene;
    if (options.touch) replay += " --touch";
    return fmt::format("Input recorded by stillhouse (seed {0}, frame time {1} s).\nReplay: {2}",
                       options.seed, options.dt, replay);
}

int RunHeadless(const RunOptions& options, const WorldSetup& setup) {
    HeadlessDriver driver;
    return RunGame(options, driver, setup);
}

}  // namespace lantern
