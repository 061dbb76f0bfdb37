#pragma once

#include <iosfwd>

namespace lantern {

/// 2D vector of floats: a point or direction in screen or texture space, or a 2D value such as
/// a stick axis. +X right, +Y up.
struct Vector2 {
    /// Vectors at most this long (in their own units) normalise to zero instead of dividing.
    static constexpr float kNormalizeEpsilon = 0.00001f;

    float x = 0.0f;  ///< X component.
    float y = 0.0f;  ///< Y component.

    /// The zero vector.
    constexpr Vector2() = default;
    /// Vector (x, y).
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    /// (0, 0).
    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    /// (1, 1).
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    /// (0, 1).
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    /// (0, -1).
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    /// (-1, 0).
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    /// (1, 0).
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    /// Component 0 (x) or 1 (y); throws std::out_of_range otherwise.
    float& operator[](int index);
    /// Component 0 (x) or 1 (y); throws std::out_of_range otherwise.
    float operator[](int index) const;

    /// Length.
    float Magnitude() const;
    /// Squared length; cheaper than Magnitude for comparisons.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction, or zero when the length is <= kNormalizeEpsilon.
    Vector2 Normalized() const;
    /// Makes this vector unit length, or zero when its length is <= kNormalizeEpsilon.
    void Normalize();

    /// Dot product.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float Distance(Vector2 a, Vector2 b);
    /// Linear interpolation with t clamped to [0, 1].
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    /// Linear interpolation for any t (extrapolates outside [0, 1]).
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    /// current moved in a straight line towards target by at most maxDistanceDelta, never past
    /// it. A negative maxDistanceDelta moves away from target.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    /// Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    /// inDirection mirrored about the line with unit normal inNormal.
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    /// v rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    /// v shortened to at most maxLength; shorter vectors are returned as they are.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    /// Component-wise minimum.
    static Vector2 Min(Vector2 a, Vector2 b);
    /// Component-wise maximum.
    static Vector2 Max(Vector2 a, Vector2 b);
    /// Unsigned angle between two directions in degrees, in [0, 180]; 0 when either is (nearly)
    /// zero.
    static float Angle(Vector2 from, Vector2 to);
    /// Angle from `from` to `to` in degrees, in [-180, 180]; positive is counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    /// True when a and b are within `tolerance` (same units as the vectors) of each other.
    static bool Approximately(Vector2 a, Vector2 b, float tolerance = 0.00001f);

    /// Adds o component-wise.
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    /// Subtracts o component-wise.
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    /// Multiplies every component by s.
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    /// Divides every component by s.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

/// Component-wise sum.
constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
/// Component-wise difference.
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
/// Every component negated.
constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
/// Every component multiplied by s.
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
/// Every component multiplied by s.
constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
/// Every component divided by s.
constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
/// Exact comparison; see Vector2::Approximately for a tolerance.
constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

/// Writes "(x, y)".
std::ostream& operator<<(std::ostream& out, Vector2 v);

}  // namespace lantern
