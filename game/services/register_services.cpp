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
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary(kGameLibrary);
    registry.AddToLibrary(lib, lantern::TypeOf<Halvory::ServiceLocator::IService>());
    registry.AddToLibrary(lib, lantern::TypeOf<Halvory::ServiceLocator::BSConfigEntry>());
    registry.AddToLibrary(lib, lantern::TypeOf<Halvory::ServiceLocator::BootstrapperConfig>());
    registry.AddToLibrary(lib, lantern::TypeOf<Halvory::ServiceLocator::ServicesBootstrapper>());
    registry.AddToLibrary(lib, lantern::TypeOf<FileSystem::IFileManager>());
    registry.AddToLibrary(lib, lantern::TypeOf<FileSystem::StandaloneFileManager>());
    registry.AddToLibrary(lib, lantern::TypeOf<FileSystem::WebGLFileManager>());
}

}  // namespace Ferrowin
