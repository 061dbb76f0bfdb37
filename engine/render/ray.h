#pragma once
// Rays: an origin and a unit direction in world space (metres).

#include "engine/math/vector3.h"

namespace lantern {

/// A half-line from `origin` along `direction`.
struct Ray {
    Vector3 origin;                          ///< Start point, world space.
    Vector3 direction = Vector3::Forward();  ///< Unit length (Ray(o, d) normalises d).

    Ray() = default;
    /// A ray from `o` along `d` (any length; a zero `d` stays zero).
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.Normalized()) {}

    /// The point `distance` metres along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace lantern
