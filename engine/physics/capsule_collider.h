#pragma once
// Capsule colliders.

#include "engine/physics/collider.h"

namespace lantern {

/// The local axis a capsule runs along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

/// A capsule around `center`. Scene fields: "center", "radius", "height", "direction"
/// ("X", "Y" or "Z"), "isTrigger". `height` is the full length end to end; a height below
/// twice the radius gives a sphere. The radius scales with the larger of the two scale factors
/// across the axis, the height with the factor along it.
class CapsuleCollider final : public Collider {
    LANTERN_CLASS(CapsuleCollider, Collider)
public:
    /// Radius, metres (default 0.5).
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Length end to end, metres (default 2).
    float Height() const { return m_height; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return m_direction; }
    void SetDirection(CapsuleDirection direction);
    ColliderShape Shape() const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    CapsuleDirection m_direction = CapsuleDirection::Y;
};

void LanternBindEnum(TypeBuilder<CapsuleDirection>& type);

}  // namespace lantern
