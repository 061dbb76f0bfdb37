/*
 * Names the base type that ServiceLocator::Add demands of each implementation type.
 */
#include "game/services/i_service.h"

namespace Halvory::ServiceLocator {

void IService::Bind(lantern::TypeBuilder<IService>& type) {
    type.Name("Halvory.ServiceLocator.IService");
}

}  // namespace Halvory::ServiceLocator
