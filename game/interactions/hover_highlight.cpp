/*
 * Shows a hover effect by adding one extra material to a renderer's shared list and taking it away
 * again. OnHover and OnUnhover pass the component's own fields to the two worker methods, which
 * InteractionRaycaster also calls directly as a friend. Both workers edit a local list and write
 * it back, and their calls have to come in pairs.
 */
#include "game/interactions/hover_highlight.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace Ferrowin::Interactions::Effects {

void HoverHighlight::Bind(lantern::TypeBuilder<HoverHighlight>& type) {
    using lantern::Access;
    type.Name("Ferrowin.Interactions.Effects.HoverHighlight");
    type.Field("_hoverMaterial", &HoverHighlight::_hoverMaterial, Access::Private);
    type.Field("_targetRenderer", &HoverHighlight::_targetRenderer, Access::Private);
    type.Operation("OnHover", &HoverHighlight::OnHover);
    type.Operation("OnUnhover", &HoverHighlight::OnUnhover);
}

void HoverHighlight::OnHover() { SetHoverMaterial(_targetRenderer.Get(), _hoverMaterial); }

void HoverHighlight::OnUnhover() { RemoveHoverMaterial(_targetRenderer.Get(), _hoverMaterial); }

lantern::MeshRenderer* HoverHighlight::RendererOr(lantern::MeshRenderer* target) const {
    return target ? target : GetComponent<lantern::MeshRenderer>();
}

void HoverHighlight::SetHoverMaterial(lantern::MeshRenderer* target,
                                      const lantern::MaterialRef& material) {
    lantern::MeshRenderer* renderer = RendererOr(target);
    if (!renderer) return;
    std::vector<lantern::MaterialRef> list = renderer->SharedMaterials();
    // Nothing checks for an entry already there: two calls in a row leave two copies, and each
    // needs its own removal.
    list.push_back(material);
    renderer->SetSharedMaterials(std::move(list));
}

void HoverHighlight::RemoveHoverMaterial(lantern::MeshRenderer* target,
                                         const lantern::MaterialRef& material) {
    lantern::MeshRenderer* renderer = RendererOr(target);
    if (!renderer) return;
    std::vector<lantern::MaterialRef> list = renderer->SharedMaterials();
    // A renderer that already lists wood, glow becomes wood, glow, glow; removing the first match
    // leaves wood, glow again.
    auto found = std::find(list.begin(), list.end(), material);
    if (found == list.end()) return;
    list.erase(found);
    renderer->SetSharedMaterials(std::move(list));
}

}  // namespace Ferrowin::Interactions::Effects
