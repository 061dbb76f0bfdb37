/*
 * Binds both names of a row as plain text; ServicesBootstrapper resolves them to types while
 * bootstrapping.
 */
#include "game/services/bs_config_entry.h"

namespace Halvory::ServiceLocator {

void BSConfigEntry::Bind(lantern::TypeBuilder<BSConfigEntry>& type) {
    type.Name("Halvory.ServiceLocator.BSConfigEntry");
    type.Field("m_Interface", &BSConfigEntry::m_Interface);
    type.Field("m_Implementation", &BSConfigEntry::m_Implementation);
}

}  // namespace Halvory::ServiceLocator
