#pragma once
// One run of the game: its options and the start-up every run shares. The headless run
// (headless_app.h) and the window (engine/app/window_app.h) differ only in a FrameDriver: where
// each frame's time and input come from and how the frame is shown.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lantern {

class Application;
class World;

/// What a run is asked to do. The command line fills one of these for every kind of run.
struct RunOptions {
    std::filesystem::path contentDir;                 ///< the content folder
    std::optional<std::filesystem::path> dataDir;     ///< persistent data folder override
    std::string scene;                                ///< empty: the build list's first scene
    std::uint64_t seed = 1;                           ///< random seed
    float dt = 1.0f / 60.0f;                          ///< fixed frame time (headless, screenshots)
    std::optional<std::filesystem::path> inputFile;   ///< scripted input to replay
    std::optional<std::filesystem::path> recordFile;  ///< write the applied input here
    bool jsonLog = false;                             ///< log as JSON lines
    bool touch = false;  ///< play with the touch controls (in a window, the mouse is finger 0)
    // Headless only.
    double seconds = 10;  ///< real seconds to run (frames × dt)
    // In a window only.
    int width = 1280;  ///< window size, pixels
    int height = 720;
    bool fullscreen = false;
    std::optional<std::filesystem::path> screenshot;  ///< write the last frame here and stop
    int frames = 1;                                   ///< frames to render for a screenshot (>= 1)
    bool overlay = false;                             ///< start with the F1 overlay shown
};

/// Called once the world exists, before the first scene loads: the game adds its systems.
using WorldSetup = std::function<bool(World&)>;

/// Where a run's frames come from and where they go. RunGame calls, in this order: Check, Open,
/// Prepare, (engine systems, scripted input) Install, (the game's setup, the first scene)
/// Started, then BeginFrame / EndFrame around each step of the world, and Close before the world
/// goes.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;

    /// False (after logging why) when the options do not make a run of this kind.
    virtual bool Check(const RunOptions& options) = 0;
    /// The comment at the top of a record file: how to replay the run.
    virtual std::string RecordHeader(const RunOptions& options) const = 0;
    /// Opens what the run shows itself in, once the record file is made; false fails the run.
    virtual bool Open() { return true; }
    /// True when the run plays no sound.
    virtual bool SilentAudio() const = 0;
    /// The world and the application exist, the engine systems are not in yet.
    virtual void Prepare(World&, Application&) {}
    /// The engine's systems and any scripted input are in; the driver adds its own. False fails
    /// the run.
    virtual bool Install(World&) { return true; }
    /// Logged as the first scene is about to load (`loaded` false) and once it has (true).
    virtual void Started(const std::string& scene, bool loaded) = 0;
    /// Before frame `frame` (from 0): gathers its input and says its time. False ends the run.
    virtual bool BeginFrame(std::uint64_t frame, float& dt) = 0;
    /// After the world stepped frame `frame`: shows it. A status ends the run at once with it.
    virtual std::optional<int> EndFrame(std::uint64_t frame) = 0;
    /// The world is about to go: let go of everything that looks into it.
    virtual void Close() {}
};

/// Runs the game with `driver`; the process exit status (0 on success, 1 on bad options, a
/// record file that cannot be made or finished, an error in the scripted input, a content or
/// scene that cannot be loaded, or a failure of the driver).
int RunGame(const RunOptions& options, FrameDriver& driver, const WorldSetup& setup = {});

}  // namespace lantern
