/*
 * Puts the service types into the library named by kGameLibrary, where the bootstrapper's name
 * lookup and its scan for marked classes find them. It must run before a bootstrapper is created,
 * because the libraries are searched during OnCreate.
 */
#include "game/services/register_services.h"

#include "game/services/bootstrapper_config.h"
#include "game/services/bs_config_entry.h"
#include "game/services/i_file_manager.h"
#include "game/services/i_service.h"
#include "game/services/services_bootstrapper.h"
#include "game/services/standalone_file_manager.h"
#include "game/services/webgl_file_manager.h"

namespace Ferrowin {

void RegisterGameServices() {
    lantern::TypeRegistry::Instance()
        .AddTypes<Halvory::ServiceLocator::IService, Halvory::ServiceLocator::BSConfigEntry,
                  Halvory::ServiceLocator::BootstrapperConfig,
                  Halvory::ServiceLocator::ServicesBootstrapper, FileSystem::IFileManager,
                  FileSystem::StandaloneFileManager, FileSystem::WebGLFileManager>(kGameLibrary);
}

}  // namespace Ferrowin
