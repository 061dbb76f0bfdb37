/*
 * Finds the world-space box of a mesh by carrying its local box through the object's position,
 * rotation and scale.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"

#include <cmath>

namespace lantern {

void MeshRenderer::Bind(TypeBuilder<MeshRenderer>& type) {
    type.Name("Lantern.MeshRenderer");
    type.Field("mesh", &MeshRenderer::mesh);
}

Bounds MeshRenderer::WorldBounds() const {
    // With no mesh the box shrinks to a point at the object's position.
    if (!mesh) return {GetTransform().Position(), Vector3::Zero()};
    return TransformBounds(GetTransform(), mesh->LocalBounds());
}

Bounds TransformBounds(const Transform& transform, const Bounds& local) {
    const Matrix4x4 m =
        Matrix4x4::TRS(transform.Position(), transform.Rotation(), transform.LossyScale());
    const Vector3 center = m.MultiplyPoint3x4(local.center);
    // Each world axis gathers the absolute contributions of the local extents.
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        float e = 0;
        // Taking absolute values keeps opposite signs from cancelling and shrinking the box.
        // Half-sizes (2, 1, 0) turned 90° about Z become (1, 2, 0).
        for (int col = 0; col < 3; ++col) e += std::fabs(m(row, col)) * local.extents[col];
        extents[row] = e;
    }
    return {center, extents};
}

}  // namespace lantern
