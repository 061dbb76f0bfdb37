/*
 * Puts the fixed set of engine systems into a world, each one added after those it is built from.
 * Application services come first because the input system takes their preferences, and the
 * resources must install before anything that follows is added. The resources system goes back to
 * the caller, which asks it for the first scene.
 */
#include "engine/runtime/engine_systems.h"

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/app_services.h"
#include "engine/ui/ui_system.h"

namespace lantern {

Resources* InstallEngineSystems(World& world, Application& app,
                                const EngineSystemsOptions& options) {
    auto* services = world.AddSystem(std::make_unique<AppServices>(app));
    auto* input = world.AddSystem(std::make_unique<InputSystem>(&services->Prefs()));
    auto* resources = world.AddSystem(std::make_unique<Resources>(world, options.contentDir));
    // On failure the world is left with just the three systems added so far, and RunGame ends the
    // run on the null.
    if (!resources->Install()) return nullptr;
    const auto mapFile = options.contentDir / "input_map.json";
    // A missing map is no error, and the error_code overload keeps a failed query from throwing. A
    // map that exists but does not load is logged, and start-up goes on.
    if (std::error_code ec; std::filesystem::is_regular_file(mapFile, ec)) {
        std::string error;
        if (!input->LoadInputMap(mapFile, error)) Log::Error("[stillhouse] {0}", error);
    }
    world.AddSystem(std::make_unique<UiSystem>(world));
    world.AddSystem(std::make_unique<PhysicsWorld>(world));
    world.AddSystem(std::make_unique<NavMeshSystem>(world));
    world.AddSystem(std::make_unique<AnimationSystem>());
    world.AddSystem(std::make_unique<AudioSystem>(
        world, options.silentAudio ? AudioSettings::Silent() : AudioSettings{}));
    return resources;
}

}  // namespace lantern
