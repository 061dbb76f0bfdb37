/*
 * Binds the capsule's fields and builds its shape from them. The setters store raw values and call
 * ShapeChanged only on a real change; Shape corrects odd values on each call.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void LanternBindEnum(TypeBuilder<CapsuleDirection>& type) {
    type.Name("Lantern.CapsuleDirection");
    type.Value("X", CapsuleDirection::X);
    type.Value("Y", CapsuleDirection::Y);
    type.Value("Z", CapsuleDirection::Z);
}

void CapsuleCollider::Bind(TypeBuilder<CapsuleCollider>& type) {
    type.Name("Lantern.CapsuleCollider");
    type.Field("radius", &CapsuleCollider::m_radius);
    type.Field("height", &CapsuleCollider::m_height);
    type.Field("direction", &CapsuleCollider::m_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    if (m_radius == radius) return;
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (m_height == height) return;
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    if (m_direction == direction) return;
    m_direction = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = Center();
    s.radius = std::fabs(m_radius);
    // Uses the radius set just above, already without its sign: radius -0.5 and height 0.6 give
    // radius 0.5 and height 1.
    s.height = std::max(std::fabs(m_height), 2.0f * s.radius);
    // Keeps the axis within 0 to 2 even if the enum holds another number: 7 becomes 2, the Z axis.
    s.axis = std::clamp(static_cast<int>(m_direction), 0, 2);
    return s;
}

}  // namespace lantern
