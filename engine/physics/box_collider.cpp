/*
 * Turns the stored size into a box shape; setting an equal size returns before ShapeChanged.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

namespace lantern {

void BoxCollider::Bind(TypeBuilder<BoxCollider>& type) {
    type.Name("Lantern.BoxCollider");
    type.Field("size", &BoxCollider::m_size);
}

void BoxCollider::SetSize(const Vector3& size) {
    if (m_size == size) return;
    m_size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = Center();
    // Signs are dropped before halving, so size (-2, 1, 4) gives half extents (1, 0.5, 2).
    s.halfExtents = Vector3(std::fabs(m_size.x), std::fabs(m_size.y), std::fabs(m_size.z)) * 0.5f;
    return s;
}

}  // namespace lantern
