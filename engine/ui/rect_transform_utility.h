#pragma once
// Screen-to-canvas conversion. Canvases cover the screen, so a screen point is a ray straight
// into the screen at that pixel; these functions meet it with a rectangle's plane.

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace lantern {

class RectTransform;

class RectTransformUtility {
public:
    /// The screen point (pixels, origin bottom-left) in the rectangle's local space (pivot at the
    /// origin, canvas units). False when the rectangle's plane is edge-on to the screen.
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    /// The screen point on the rectangle's plane in world space. False when edge-on.
    static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                   Vector3& worldPoint);
    /// Whether the screen point lies inside the rectangle.
    static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint);
    /// A world point on a canvas as a screen point (drops the depth).
    static Vector2 WorldToScreenPoint(const Vector3& worldPoint) {
        return {worldPoint.x, worldPoint.y};
    }
};

}  // namespace lantern
