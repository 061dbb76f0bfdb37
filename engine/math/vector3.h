#pragma once

#include <iosfwd>

#include "engine/math/vector2.h"

namespace lantern {

/// 3D vector of floats: a position, direction or scale. World space is left-handed and Y-up:
/// +X right, +Y up, +Z forward. Positions and distances are in metres.
struct Vector3 {
    /// Vectors at most this long (in their own units) normalise to zero instead of dividing.
    static constexpr float kNormalizeEpsilon = 0.00001f;

    float x = 0.0f;  ///< X component (right).
    float y = 0.0f;  ///< Y component (up).
    float z = 0.0f;  ///< Z component (forward).

    /// The zero vector.
    constexpr Vector3() = default;
    /// Vector (x, y, z).
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    /// (v.x, v.y, zValue).
    constexpr explicit Vector3(Vector2 v, float zValue = 0.0f) : x(v.x), y(v.y), z(zValue) {}

    /// (0, 0, 0).
    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    /// (1, 1, 1).
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    /// (0, 1, 0).
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    /// (0, -1, 0).
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    /// (-1, 0, 0).
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    /// (1, 0, 0).
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    /// (0, 0, 1).
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    /// (0, 0, -1).
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    /// Component 0 (x), 1 (y) or 2 (z); throws std::out_of_range otherwise.
    float& operator[](int index);
    /// Component 0 (x), 1 (y) or 2 (z); throws std::out_of_range otherwise.
    float operator[](int index) const;

    /// (x, y), dropping z.
    constexpr Vector2 ToVector2() const { return {x, y}; }

    /// Length.
    float Magnitude() const;
    /// Squared length; cheaper than Magnitude for comparisons.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction, or zero when the length is <= kNormalizeEpsilon.
    Vector3 Normalized() const;
    /// Makes this vector unit length, or zero when its length is <= kNormalizeEpsilon.
    void Normalize();

    /// Dot product.
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross product. In this left-handed space Cross(Right, Up) == Forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Distance between two points.
    static float Distance(Vector3 a, Vector3 b);
    /// Linear interpolation with t clamped to [0, 1].
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    /// Linear interpolation for any t (extrapolates outside [0, 1]).
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    /// current moved in a straight line towards target by at most maxDistanceDelta, never past
    /// it. A negative maxDistanceDelta moves away from target.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    /// current turned towards target by at most maxRadiansDelta (radians) while its length moves
    /// towards target's by at most maxMagnitudeDelta, never past either. A negative
    /// maxRadiansDelta turns away until the two point in opposite directions. When either vector
    /// is (nearly) zero this is MoveTowards(current, target, maxMagnitudeDelta).
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    /// Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    /// v projected onto the line along onNormal (any length); zero when onNormal is zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    /// v with its component along planeNormal (any length) removed.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    /// inDirection mirrored about the plane with unit normal inNormal.
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    /// v shortened to at most maxLength; shorter vectors are returned as they are.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    /// A unit vector perpendicular to v (which need not be unit length); zero when v is zero.
    static Vector3 AnyPerpendicular(Vector3 v);
    /// Component-wise minimum.
    static Vector3 Min(Vector3 a, Vector3 b);
    /// Component-wise maximum.
    static Vector3 Max(Vector3 a, Vector3 b);
    /// Unsigned angle between two directions in degrees, in [0, 180]: acos of the clamped cosine.
    /// 0 when |from| * |to| < 1e-15.
    static float Angle(Vector3 from, Vector3 to);
    /// Angle from `from` to `to` in degrees, in [-180, 180]; positive when the turn is clockwise
    /// seen from the tip of `axis` (Forward to Right about Up is +90, as Quaternion::AngleAxis).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// True when a and b are within `tolerance` (same units as the vectors) of each other.
    static bool Approximately(Vector3 a, Vector3 b, float tolerance = 0.00001f);

    /// Adds o component-wise.
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    /// Subtracts o component-wise.
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    /// Multiplies every component by s.
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    /// Divides every component by s.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

/// Component-wise sum.
constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
/// Component-wise difference.
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
/// Every component negated.
constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
/// Every component multiplied by s.
constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
/// Every component multiplied by s.
constexpr Vector3 operator*(float s, Vector3 v) { return {v.x * s, v.y * s, v.z * s}; }
/// Every component divided by s.
constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
/// Exact comparison; see Vector3::Approximately for a tolerance.
constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

/// Writes "(x, y, z)".
std::ostream& operator<<(std::ostream& out, Vector3 v);

}  // namespace lantern
