#pragma once
// A box of space the navigation bake keeps agents out of, whatever colliders lie in it.

#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/physics/bounds.h"

namespace lantern {

/// At the bake, the floor inside this box is not walkable, and agents keep their radius off it,
/// as from a wall. For what the bake must not walk through but a player may (a ladder let down
/// later, a rug the agents should walk round). Scene fields: "center" and "size" (metres, in the
/// object's space; the box's world bounds are used). Only active, enabled volumes count.
class NavMeshModifierVolume final : public Component {
    LANTERN_CLASS(NavMeshModifierVolume, Component)
public:
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};

    /// The box in world space, axis-aligned (round a turned box).
    Bounds WorldBounds() const;
};

}  // namespace lantern
