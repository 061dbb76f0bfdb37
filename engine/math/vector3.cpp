/*
 * Implements the 3D vector operations that need square roots, trigonometry or special handling of
 * degenerate input, and forwards those shared with Vector2 to vector_ops. RotateTowards is the
 * most involved: it treats direction and length separately, falls back to MoveTowards when a
 * direction is undefined, and relies on AnyPerpendicular when the two directions do not define a
 * plane.
 */
#include "engine/math/vector3.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "engine/math/mathf.h"
#include "engine/math/vector_ops.h"

namespace lantern {

float& Vector3::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Vector3 index must be 0, 1 or 2");
    }
}

float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

float Vector3::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector3 Vector3::Normalized() const { return vector_ops::Normalized(*this); }

void Vector3::Normalize() { *this = Normalized(); }

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentLength = current.Magnitude();
    const float targetLength = target.Magnitude();
    // A vector this short has no dependable direction to divide out, so the step becomes a
    // straight-line move and maxRadiansDelta is ignored.
    if (currentLength <= kNormalizeEpsilon || targetLength <= kNormalizeEpsilon) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 from = current / currentLength;
    const Vector3 to = target / targetLength;
    const float cosine = Dot(from, to);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    const float angle = std::acos(Mathf::Clamp(cosine, -1.0f, 1.0f));
    const float length = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);

    // Turning away stops once the two point in opposite directions.
    const float step = Mathf::Max(Mathf::Min(maxRadiansDelta, angle), angle - Mathf::kPi);
    // Exact comparison works because step is a copy of angle whenever maxRadiansDelta reaches it.
    // With angle 1.0, a maxRadiansDelta of 0.25 gives step 0.25, 2.0 gives 1.0 and returns here,
    // and -3.0 is held at about -2.14.
    if (step == angle) {
        return to * length;
    }
    // Rotate within the plane spanned by from and to; when they are (anti)parallel any plane
    // through from will do.
    Vector3 across = (to - from * cosine).Normalized();
    if (across == Zero()) {
        across = AnyPerpendicular(from);
    }
    // from and across are perpendicular unit vectors, so the sum in brackets has unit length and
    // length alone sets the magnitude. A negative step flips the sine and turns away from target.
    return (from * std::cos(step) + across * std::sin(step)) * length;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    // The limit applies to the squared length, so normals far shorter than kNormalizeEpsilon still
    // project. Below it, returning zero avoids dividing by zero and makes ProjectOnPlane return v
    // unchanged.
    if (sqrLength < std::numeric_limits<float>::min()) {
        return Zero();
    }
    // Dividing by the squared length lets onNormal have any larger length: v (3, 4, 0) on (2, 0,
    // 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    return vector_ops::Reflect(inDirection, inNormal);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    return vector_ops::ClampMagnitude(v, maxLength);
}

Vector3 Vector3::AnyPerpendicular(Vector3 v) {
    // Cross with whichever axis is furthest from v so the result never degenerates.
    const Vector3 axis = Mathf::Abs(v.x) < 0.6f * v.Magnitude() ? Right() : Up();
    // With Right the cross product is at least 0.8 times as long as v; with Up, where |v.x| is at
    // least 0.6 of the length, it is at least 0.6 times.
    const Vector3 perpendicular = Cross(v, axis);
    const float length = perpendicular.Magnitude();
    // Tested against exactly zero rather than an epsilon, so a tiny v still yields a unit
    // perpendicular.
    if (length == 0.0f) {
        return Zero();
    }
    return perpendicular / length;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

float Vector3::Angle(Vector3 from, Vector3 to) { return vector_ops::Angle(from, to); }

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // axis decides only the sign; the angle is not measured in the plane around it. From (0, 0, 1)
    // to (1, 0, 0) the cross product is (0, 1, 0), so an upward axis gives +90 and a downward one
    // -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

bool Vector3::Approximately(Vector3 a, Vector3 b, float tolerance) {
    return vector_ops::Approximately(a, b, tolerance);
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace lantern
