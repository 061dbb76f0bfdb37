/*
 * Binds the list of override rows under "Entries", the key a data file must use.
 */
#include "game/services/bootstrapper_config.h"

namespace Halvory::ServiceLocator {

void BootstrapperConfig::Bind(lantern::TypeBuilder<BootstrapperConfig>& type) {
    type.Name("Halvory.ServiceLocator.BootstrapperConfig");
    type.Field("Entries", &BootstrapperConfig::Entries);
}

}  // namespace Halvory::ServiceLocator
