#pragma once

#include <iosfwd>

#include "engine/math/vector3.h"

namespace lantern {

/// 4D vector of floats: homogeneous coordinates (w = 1 for points, 0 for directions), matrix
/// columns and shader parameters.
struct Vector4 {
    /// Vectors at most this long normalise to zero instead of dividing.
    static constexpr float kNormalizeEpsilon = 0.00001f;

    float x = 0.0f;  ///< X component.
    float y = 0.0f;  ///< Y component.
    float z = 0.0f;  ///< Z component.
    float w = 0.0f;  ///< W component.

    /// The zero vector.
    constexpr Vector4() = default;
    /// Vector (x, y, z, w).
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    /// (v.x, v.y, v.z, wValue): pass 1 for a point, 0 for a direction.
    constexpr explicit Vector4(Vector3 v, float wValue = 0.0f)
        : x(v.x), y(v.y), z(v.z), w(wValue) {}

    /// (0, 0, 0, 0).
    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    /// (1, 1, 1, 1).
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    /// Component 0 (x) to 3 (w); throws std::out_of_range otherwise.
    float& operator[](int index);
    /// Component 0 (x) to 3 (w); throws std::out_of_range otherwise.
    float operator[](int index) const;

    /// (x, y, z), dropping w without dividing by it.
    constexpr Vector3 ToVector3() const { return {x, y, z}; }

    /// Length.
    float Magnitude() const;
    /// Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    /// Unit vector in the same direction, or zero when the length is <= kNormalizeEpsilon.
    Vector4 Normalized() const;

    /// Dot product.
    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Linear interpolation with t clamped to [0, 1].
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);
    /// Component-wise product.
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    /// True when a and b are within `tolerance` of each other.
    static bool Approximately(Vector4 a, Vector4 b, float tolerance = 0.00001f);
};

/// Component-wise sum.
constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
/// Component-wise difference.
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
/// Every component negated.
constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
/// Every component multiplied by s.
constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
/// Every component multiplied by s.
constexpr Vector4 operator*(float s, Vector4 v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
/// Every component divided by s.
constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
/// Exact comparison; see Vector4::Approximately for a tolerance.
constexpr bool operator==(Vector4 a, Vector4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

/// Writes "(x, y, z, w)".
std::ostream& operator<<(std::ostream& out, Vector4 v);

}  // namespace lantern
