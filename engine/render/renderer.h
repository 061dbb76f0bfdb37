#pragma once
// Renderers: components that draw their object. Every renderer holds a list of shared materials;
// code swaps whole lists (copy, change, assign back), as the hover highlight does when it appends
// its outline material and removes it again. Disabling a renderer hides the object without
// deactivating it.

#include "engine/core/component.h"
#include "engine/physics/bounds.h"
#include "engine/render/material.h"

#include <vector>

namespace lantern {

class Renderer : public Component {
    LANTERN_CLASS(Renderer, Component)
public:
    /// Drawn in order: each material draws the whole shape once (the first one the surface,
    /// later ones such as an outline over it).
    std::vector<MaterialRef> materials;
    /// Whether the shape darkens what lies behind it for a shadowed light.
    bool castShadows = true;
    /// Whether shadows fall on it.
    bool receiveShadows = true;

    /// The shared material list (the materials themselves are shared, not copied).
    const std::vector<MaterialRef>& SharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<MaterialRef> list) { materials = std::move(list); }
    /// The first material, or null.
    MaterialRef SharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    /// Makes `material` the first entry (the only one when the list was empty).
    void SetSharedMaterial(MaterialRef material);

    /// The box around what it draws, in world space.
    virtual Bounds WorldBounds() const = 0;

protected:
    Renderer() = default;
};

}  // namespace lantern
