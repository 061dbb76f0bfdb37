/*
 * Registers the blocking volume's fields and works out the upright world box that the bake marks
 * as not walkable. A turned volume therefore blocks more floor than its own shape.
 */
#include "engine/nav/nav_mesh_modifier_volume.h"

#include "engine/core/transform.h"

#include <cmath>

namespace lantern {

void NavMeshModifierVolume::Bind(TypeBuilder<NavMeshModifierVolume>& type) {
    type.Name("Lantern.NavMeshModifierVolume");
    type.Field("center", &NavMeshModifierVolume::center);
    type.Field("size", &NavMeshModifierVolume::size);
}

Bounds NavMeshModifierVolume::WorldBounds() const {
    const Transform& t = GetTransform();
    Vector3 lo = t.TransformPoint(center);
    Vector3 hi = lo;
    // Each bit of the counter picks a side on one axis: corner 5 (binary 101) is +x, -y, +z. A
    // negative size counts as positive. A 2 x 1 x 2 box turned 45 degrees about the vertical comes
    // out about 2.83 wide in x and z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local = center + Vector3((corner & 1 ? 0.5f : -0.5f) * std::fabs(size.x),
                                               (corner & 2 ? 0.5f : -0.5f) * std::fabs(size.y),
                                               (corner & 4 ? 0.5f : -0.5f) * std::fabs(size.z));
        const Vector3 world = t.TransformPoint(local);
        lo = Vector3::Min(lo, world);
        hi = Vector3::Max(hi, world);
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace lantern
