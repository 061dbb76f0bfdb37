/*
 * Builds a circle and a view cone out of straight line segments for the debug overlay. Both walk
 * along an arc, joining each new point to the previous one, and keep no state between calls.
 */
#include "game/ai/ai_gizmo_shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace ai_gizmos {

using lantern::Quaternion;
using lantern::Vector3;

void Circle(lantern::DebugDraw& draw, const Vector3& centre, float radius,
            const lantern::Color& color, int segments) {
    Vector3 previous = centre + Vector3(radius, 0, 0);
    // The loop includes `segments` itself, where the angle is a full turn, so the last line closes
    // the circle. With 32 segments each step is 11.25 degrees.
    for (int i = 1; i <= segments; ++i) {
        const float a =
            2.0f * lantern::Mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 next = centre + Vector3(std::cos(a) * radius, 0, std::sin(a) * radius);
        draw.Line(previous, next, color);
        previous = next;
    }
}

void Cone(lantern::DebugDraw& draw, const Vector3& origin, const Quaternion& rotation, float angle,
          float range, const lantern::Color& color) {
    // Half the opening lies on each side of the axis: 90 gives 45. The clamp stops the two edges
    // from meeting or crossing behind the origin, so 400 gives 179 instead of 200.
    const float half = std::clamp(angle * 0.5f, 0.0f, 179.0f);
    const Vector3 forward = rotation * Vector3::Forward();
    // The horizontal cut through the cone (what reads from above): its two edges and its arc
    // at the far end of the range; the vertical cut's edges at a third of the range.
    constexpr int kArc = 16;
    const Vector3 right = rotation * Vector3::Right();
    // Turning about the right axis tilts the edge up and down, one line for each sign.
    for (float sign : {-1.0f, 1.0f})
        draw.Line(origin,
                  origin + (Quaternion::AngleAxis(sign * half, right) * forward) * (range / 3),
                  color);
    for (const Vector3& axis : {rotation * Vector3::Up()}) {
        Vector3 previous = origin + (Quaternion::AngleAxis(-half, axis) * forward) * range;
        draw.Line(origin, previous, color);
        for (int i = 1; i <= kArc; ++i) {
            // Sweeps from one edge to the other: with a half of 45 the first step is at -39.375
            // and the sixteenth at +45, where the closing edge is then drawn.
            const float a = -half + 2.0f * half * static_cast<float>(i) / kArc;
            const Vector3 next = origin + (Quaternion::AngleAxis(a, axis) * forward) * range;
            draw.Line(previous, next, color);
            previous = next;
        }
        draw.Line(origin, previous, color);
    }
}

}  // namespace ai_gizmos
