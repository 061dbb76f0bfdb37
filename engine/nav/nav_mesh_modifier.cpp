/*
 * Registers the modifier's mode and its two values with the type system under the names that
 * scenes use, so those strings must keep matching existing scenes.
 */
#include "engine/nav/nav_mesh_modifier.h"

namespace lantern {

void LanternBindEnum(TypeBuilder<NavMeshModifierMode>& type) {
    type.Name("Lantern.NavMeshModifierMode");
    type.Value("Include", NavMeshModifierMode::Include);
    type.Value("Exclude", NavMeshModifierMode::Exclude);
}

void NavMeshModifier::Bind(TypeBuilder<NavMeshModifier>& type) {
    type.Name("Lantern.NavMeshModifier");
    type.Field("mode", &NavMeshModifier::mode);
}

}  // namespace lantern
