#pragma once

#include "engine/math/vector2.h"

namespace lantern {

/// Axis-aligned 2D rectangle from a minimum corner (x, y) and a size, e.g. in screen pixels
/// with +Y up. width and height are expected to be >= 0. The rectangle is half-open: it
/// contains its minimum edges but not its maximum ones.
struct Rect {
    float x = 0.0f;       ///< Minimum X.
    float y = 0.0f;       ///< Minimum Y.
    float width = 0.0f;   ///< Size along X.
    float height = 0.0f;  ///< Size along Y.

    /// The empty rectangle at the origin.
    constexpr Rect() = default;
    /// Rectangle with minimum corner (x, y) and the given size.
    constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue) {}
    /// Rectangle with the given minimum corner and size.
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    /// Rectangle spanning [xMin, xMax) x [yMin, yMax).
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    /// Minimum X (same as x).
    constexpr float XMin() const { return x; }
    /// Minimum Y (same as y).
    constexpr float YMin() const { return y; }
    /// Maximum X, x + width.
    constexpr float XMax() const { return x + width; }
    /// Maximum Y, y + height.
    constexpr float YMax() const { return y + height; }
    /// Minimum corner (x, y).
    constexpr Vector2 Position() const { return {x, y}; }
    /// (width, height).
    constexpr Vector2 Size() const { return {width, height}; }
    /// Middle point.
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// True when point lies in [XMin, XMax) x [YMin, YMax).
    constexpr bool Contains(Vector2 point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    /// True when the two rectangles share some area; touching edges do not count.
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() &&
               other.YMin() < YMax();
    }
};

/// Exact comparison of position and size.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace lantern
