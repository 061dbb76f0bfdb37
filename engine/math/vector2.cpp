/*
 * Computes lengths, interpolation, component-wise limits and signed angles directly, and hands
 * normalising, moving, reflecting, length clamping, unsigned angles and tolerance tests to
 * vector_ops. Vector3 calls the same vector_ops names, so a change there can reach both types. Of
 * the functions defined here, only Normalize and the mutable operator[] give a way to change a
 * vector in place.
 */
#include "engine/math/vector2.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/math/mathf.h"
#include "engine/math/vector_ops.h"

namespace lantern {

float& Vector2::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            throw std::out_of_range("Vector2 index must be 0 or 1");
    }
}

// The cast just reaches the mutable overload, so both share one range check. That overload writes
// nothing, and the component is returned by value.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

float Vector2::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector2 Vector2::Normalized() const { return vector_ops::Normalized(*this); }

void Vector2::Normalize() { *this = Normalized(); }

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    return vector_ops::Reflect(inDirection, inNormal);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    return vector_ops::ClampMagnitude(v, maxLength);
}

Vector2 Vector2::Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }

Vector2 Vector2::Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }

float Vector2::Angle(Vector2 from, Vector2 to) { return vector_ops::Angle(from, to); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // Z component of the 3D cross product, positive when to lies counter-clockwise of from: (1, 0)
    // to (0, 1) gives 1 * 1 - 0 * 0 = 1, hence +90 degrees.
    const float cross = from.x * to.y - from.y * to.x;
    return Angle(from, to) * Mathf::Sign(cross);
}

bool Vector2::Approximately(Vector2 a, Vector2 b, float tolerance) {
    return vector_ops::Approximately(a, b, tolerance);
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

}  // namespace lantern
