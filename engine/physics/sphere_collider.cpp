/*
 * Binds the sphere's radius to scene data and hands it on as a shape, announcing a radius changed
 * through the setter.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

namespace lantern {

void SphereCollider::Bind(TypeBuilder<SphereCollider>& type) {
    type.Name("Lantern.SphereCollider");
    type.Field("radius", &SphereCollider::m_radius);
}

void SphereCollider::SetRadius(float radius) {
    if (m_radius == radius) return;
    m_radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = Center();
    // A negative radius gives the same sphere as its positive value.
    s.radius = std::fabs(m_radius);
    return s;
}

}  // namespace lantern
