/*
 * Binds the fields common to all renderers and replaces the leading material.
 */
#include "engine/render/renderer.h"

namespace lantern {

void Renderer::Bind(TypeBuilder<Renderer>& type) {
    type.Name("Lantern.Renderer");
    type.Field("materials", &Renderer::materials);
    type.Field("castShadows", &Renderer::castShadows);
    type.Field("receiveShadows", &Renderer::receiveShadows);
}

void Renderer::SetSharedMaterial(MaterialRef material) {
    // An empty vector has no front() to assign. Otherwise later entries, such as an outline, stay.
    if (materials.empty()) {
        materials.push_back(std::move(material));
    } else {
        materials.front() = std::move(material);
    }
}

}  // namespace lantern
