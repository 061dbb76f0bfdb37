#pragma once

#include "engine/math/mathf.h"

namespace lantern {

/// Linear RGBA colour. Channels are nominally in [0, 1] but are not clamped, so HDR values and
/// intermediate sums are allowed; a is opacity (1 = opaque).
struct Color {
    float r = 0.0f;  ///< Red.
    float g = 0.0f;  ///< Green.
    float b = 0.0f;  ///< Blue.
    float a = 0.0f;  ///< Alpha (opacity).

    /// Transparent black.
    constexpr Color() = default;
    /// Colour (r, g, b, a); opaque unless alpha is given.
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    /// (1, 1, 1, 1).
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    /// (0, 0, 0, 1).
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// (0, 0, 0, 0).
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    /// (1, 0, 0, 1).
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    /// (0, 1, 0, 1).
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    /// (0, 0, 1, 1).
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    /// (0.5, 0.5, 0.5, 1).
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    /// (1, 1, 0, 1).
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }

    /// Per-channel interpolation for any t (extrapolates outside [0, 1]).
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
    /// Per-channel interpolation with t clamped to [0, 1].
    static constexpr Color Lerp(Color from, Color to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
};

/// Component-wise sum.
constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
/// Component-wise difference.
constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
/// Per-channel product (tinting).
constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
/// Every component multiplied by s.
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
/// Every component multiplied by s.
constexpr Color operator*(float s, Color c) { return c * s; }
/// Every component divided by s.
constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
/// Exact comparison of all four channels.
constexpr bool operator==(Color p, Color q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

}  // namespace lantern
