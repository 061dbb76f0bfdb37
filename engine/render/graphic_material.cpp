/*
 * Looks up the material set for a UI graphic; a missing or disabled component gives null, the same
 * as one with no material.
 */
#include "engine/render/graphic_material.h"

#include "engine/core/game_object.h"

namespace lantern {

void GraphicMaterial::Bind(TypeBuilder<GraphicMaterial>& type) {
    type.Name("Lantern.GraphicMaterial");
    type.Field("material", &GraphicMaterial::material);
}

MaterialRef GraphicMaterial::Of(const GameObject& object) {
    const auto* own = object.GetComponent<GraphicMaterial>();
    return own && own->IsEnabled() ? own->material : nullptr;
}

}  // namespace lantern
