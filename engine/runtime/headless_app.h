#pragma once
// The game without a window: the same frame loop, stepped with a fixed frame time, printing
// the log. Used by `stillhouse run --headless`, end-to-end tests and bots.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lantern {

class World;

struct HeadlessOptions {
    std::filesystem::path contentDir;                 ///< the content folder
    std::optional<std::filesystem::path> dataDir;     ///< persistent data folder override
    std::string scene;                                ///< empty: the build list's first scene
    double seconds = 10;                              ///< real seconds to run (frames × dt)
    float dt = 1.0f / 60.0f;                          ///< fixed frame time, seconds
    std::uint64_t seed = 1;                           ///< random seed
    std::optional<std::filesystem::path> inputFile;   ///< scripted input to replay
    std::optional<std::filesystem::path> recordFile;  ///< write the applied input here
    bool jsonLog = false;                             ///< log as JSON lines
    bool touch = false;                               ///< play with the touch controls (`--touch`)
};

/// Called once the world exists, before the first scene loads: the game adds its systems.
using WorldSetup = std::function<bool(World&)>;

/// The comment at the top of a record file: the seed, the frame time and the replay command.
std::string RecordHeader(const HeadlessOptions& options);

/// Runs the headless game; the process exit status (0 on success, 1 on a failed load, bad
/// options, an error in the scripted input or a record file that cannot be written).
int RunHeadless(const HeadlessOptions& options, const WorldSetup& setup = {});

}  // namespace lantern
