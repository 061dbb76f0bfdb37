#pragma once
// Debug drawing: physics and navigation describe what they hold as coloured lines and
// triangles; the renderer or the debug overlay implements this interface. Nothing in the engine
// draws on its own, so a headless run simply never asks.

#include "engine/math/color.h"
#include "engine/math/vector3.h"

#include <string>
#include <vector>

namespace lantern {

/// Receives debug geometry in world space. Calls come from the main thread, inside the
/// DrawDebug call that was given the drawer; do not keep the drawer past it.
class DebugDraw {
public:
    virtual ~DebugDraw() = default;
    /// One line segment.
    virtual void Line(const Vector3& from, const Vector3& to, const Color& color) = 0;
    /// One filled triangle; the default draws its outline.
    virtual void Triangle(const Vector3& a, const Vector3& b, const Vector3& c,
                          const Color& color) {
        Line(a, b, color);
        Line(b, c, color);
        Line(c, a, color);
    }
    /// One point marker of `size` metres; the default draws a small cross.
    virtual void Point(const Vector3& p, float size, const Color& color) {
        const float h = size * 0.5f;
        Line(p - Vector3(h, 0, 0), p + Vector3(h, 0, 0), color);
        Line(p - Vector3(0, h, 0), p + Vector3(0, h, 0), color);
        Line(p - Vector3(0, 0, h), p + Vector3(0, 0, h), color);
    }
};

/// Implemented by components that show their working in the F1 overlay: shapes in the 3D view
/// (drawn while the overlay shows and its "gizmos" switch is on) and short lines of live state
/// listed under the object's name. Both are called on the main thread between frames.
class DebugGizmos {
public:
    virtual ~DebugGizmos() = default;
    /// Adds this component's shapes, in world space.
    virtual void DrawGizmos(DebugDraw& draw) const = 0;
    /// Appends lines of live state ("state: chase"); none by default.
    virtual void DescribeLive(std::vector<std::string>& /*lines*/) const {}
};

}  // namespace lantern
