#pragma once
// HoverHighlight: an outline or glow material added to a renderer while the object is looked at.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace lantern {
class MeshRenderer;
}

namespace Ferrowin::Interactions {
class InteractionRaycaster;
}

namespace Ferrowin::Interactions::Effects {

/// Appends `_hoverMaterial` to the end of the renderer's shared material list while hovered
/// and removes its first entry again afterwards. The renderer is `_targetRenderer`, or the mesh
/// renderer on this object; with neither nothing changes.
class HoverHighlight final : public lantern::Component {
    LANTERN_CLASS(HoverHighlight, lantern::Component)
public:
    void OnHover();
    void OnUnhover();

    const lantern::MaterialRef& HoverMaterial() const { return _hoverMaterial; }

private:
    friend class Interactions::InteractionRaycaster;

    void SetHoverMaterial(lantern::MeshRenderer* target, const lantern::MaterialRef& material);
    void RemoveHoverMaterial(lantern::MeshRenderer* target, const lantern::MaterialRef& material);
    lantern::MeshRenderer* RendererOr(lantern::MeshRenderer* target) const;

    lantern::MaterialRef _hoverMaterial;
    lantern::Ref<lantern::MeshRenderer> _targetRenderer;
};

}  // namespace Ferrowin::Interactions::Effects
