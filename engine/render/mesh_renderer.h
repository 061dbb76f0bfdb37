#pragma once
// Mesh renderers: a mesh (a primitive or a content OBJ) drawn at the object's pose and scale with
// the renderer's materials. With no material the mesh draws in a plain grey.

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace lantern {

class MeshRenderer final : public Renderer {
    LANTERN_CLASS(MeshRenderer, Renderer)
public:
    MeshRef mesh;

    Bounds WorldBounds() const override;
};

/// The world-space box around a local box placed by `transform`.
Bounds TransformBounds(const Transform& transform, const Bounds& local);

}  // namespace lantern
