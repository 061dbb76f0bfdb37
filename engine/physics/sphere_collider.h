#pragma once
// Sphere colliders.

#include "engine/physics/collider.h"

namespace lantern {

/// A sphere around `center`. Scene fields: "center", "radius", "isTrigger". The radius scales
/// with the largest of the object's three scale factors.
class SphereCollider final : public Collider {
    LANTERN_CLASS(SphereCollider, Collider)
public:
    /// Radius, metres (default 0.5).
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    ColliderShape Shape() const override;

private:
    float m_radius = 0.5f;
};

}  // namespace lantern
