#pragma once
// The engine systems every running world has, in the order their frame hooks run.

#include <filesystem>

namespace lantern {

class World;
class Application;
class Resources;

struct EngineSystemsOptions {
    std::filesystem::path contentDir;  ///< the content folder
    bool silentAudio = true;           ///< no sound device (headless runs, tests, screenshots)
};

/// Adds application services, input (with content/input_map.json), resources (with the
/// project's build list and layers), user interface, physics, navigation, animation and audio
/// to `world`. Returns the resources system, or null (after logging why) when the content's
/// project file is unusable.
Resources* InstallEngineSystems(World& world, Application& app,
                                const EngineSystemsOptions& options);

}  // namespace lantern
