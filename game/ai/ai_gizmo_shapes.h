#pragma once
// Line shapes the pursuer's components draw in the F1 overlay. Internal to game/ai.

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/debug_draw.h"

namespace ai_gizmos {

/// A horizontal circle of `radius` metres around `centre`.
void Circle(lantern::DebugDraw& draw, const lantern::Vector3& centre, float radius,
            const lantern::Color& color, int segments = 32);

/// A view cone from `origin` along the rotation's forward axis: `angle` degrees in full
/// opening, `range` metres long: its horizontal and vertical cuts, edges and far arcs.
void Cone(lantern::DebugDraw& draw, const lantern::Vector3& origin,
          const lantern::Quaternion& rotation, float angle, float range,
          const lantern::Color& color);

}  // namespace ai_gizmos
