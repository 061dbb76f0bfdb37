#pragma once
// Box colliders.

#include "engine/physics/collider.h"

namespace lantern {

/// A box of `size` around `center`. Scene fields: "center", "size", "isTrigger".
class BoxCollider final : public Collider {
    LANTERN_CLASS(BoxCollider, Collider)
public:
    /// Full size along the local axes, metres (default 1 × 1 × 1).
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size);
    ColliderShape Shape() const override;

private:
    Vector3 m_size = Vector3::One();
};

}  // namespace lantern
