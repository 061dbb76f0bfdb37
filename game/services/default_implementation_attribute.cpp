/*
 * Reads a type's default-implementation marker; one that carries no type counts as unmarked, so
 * InterfaceType never dereferences null.
 */
#include "game/services/default_implementation_attribute.h"

namespace Halvory::ServiceLocator {

std::optional<DefaultImplementationAttribute> DefaultImplementationAttribute::Of(
    const lantern::TypeInfo& type) {
    const lantern::TypeInfo::Marker* marker = type.FindMarker(kMarkerName);
    if (!marker || !marker->type) return std::nullopt;
    return DefaultImplementationAttribute(*marker->type);
}

}  // namespace Halvory::ServiceLocator
