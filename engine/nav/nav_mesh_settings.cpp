/*
 * Registers the component's single nested settings object with the type system.
 */
#include "engine/nav/nav_mesh_settings.h"

namespace lantern {

void NavMeshSettings::Bind(TypeBuilder<NavMeshSettings>& type) {
    type.Name("Lantern.NavMeshSettings");
    type.Field("settings", &NavMeshSettings::settings);
}

}  // namespace lantern
