#pragma once
// Axis-aligned boxes in world space.

#include "engine/math/vector3.h"

namespace lantern {

/// An axis-aligned box: a centre and half sizes (extents), in metres.
struct Bounds {
    Vector3 center;   ///< Middle of the box.
    Vector3 extents;  ///< Half the size along each axis; never negative.

    /// The smallest corner.
    Vector3 Min() const { return center - extents; }
    /// The largest corner.
    Vector3 Max() const { return center + extents; }
    /// Full size along each axis.
    Vector3 Size() const { return extents * 2.0f; }
    /// Whether `point` lies inside or on the box.
    bool Contains(const Vector3& point) const {
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
               point.z >= lo.z && point.z <= hi.z;
    }
    /// The box spanning two corners (in any order).
    static Bounds FromMinMax(const Vector3& a, const Vector3& b) {
        const Vector3 lo = Vector3::Min(a, b);
        const Vector3 hi = Vector3::Max(a, b);
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

}  // namespace lantern
