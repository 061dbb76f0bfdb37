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
    for (int i = 1; i <= segments; ++i) {
        const float a = 2.0f * lantern::Mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 next = centre + Vector3(std::cos(a) * radius, 0, std::sin(a) * radius);
        draw.Line(previous, next, color);
        previous = next;
    }
}

void Cone(lantern::DebugDraw& draw, const Vector3& origin, const Quaternion& rotation, float angle,
          float range, const lantern::Color& color) {
    const float half = std::clamp(angle * 0.5f, 0.0f, 179.0f);
    const Vector3 forward = rotation * Vector3::Forward();
    const Vector3 up = rotation * Vector3::Up();
    const Vector3 right = rotation * Vector3::Right();
    // The rim: a circle at the end of the cone's edges.
    constexpr int kRim = 32;
    const float rad = half * lantern::Mathf::kDeg2Rad;
    const Vector3 rimCentre = origin + forward * (std::cos(rad) * range);
    const float rimRadius = std::sin(rad) * range;
    Vector3 previous = rimCentre + right * rimRadius;
    for (int i = 1; i <= kRim; ++i) {
        const float a = 2.0f * lantern::Mathf::kPi * static_cast<float>(i) / kRim;
        const Vector3 next = rimCentre + (right * std::cos(a) + up * std::sin(a)) * rimRadius;
        draw.Line(previous, next, color);
        previous = next;
    }
    // Four edges and a horizontal fan.
    for (const Vector3& axis : {up, right}) {
        for (float sign : {-1.0f, 1.0f}) {
            const Vector3 edge = Quaternion::AngleAxis(sign * half, axis) * forward;
            draw.Line(origin, origin + edge * range, color);
        }
    }
    constexpr int kFan = 12;
    Vector3 arcPrevious = origin + (Quaternion::AngleAxis(-half, up) * forward) * range;
    for (int i = 1; i <= kFan; ++i) {
        const float a = -half + 2.0f * half * static_cast<float>(i) / kFan;
        const Vector3 next = origin + (Quaternion::AngleAxis(a, up) * forward) * range;
        draw.Line(arcPrevious, next, color);
        arcPrevious = next;
    }
}

}  // namespace ai_gizmos
