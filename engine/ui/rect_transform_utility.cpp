/*
 * Converts screen points to a rectangle's plane and local space. The three functions build on each
 * other: containment uses the local point, which uses the world point, and an edge-on plane makes
 * all of them return false.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace lantern {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              Vector3& worldPoint) {
    rect.Sync();
    const Transform& t = rect.GetTransform();
    const Vector3 normal = t.Forward();
    // Solving the plane equation for z divides by normal.z, hence the guard, which leaves
    // worldPoint unwritten. With normal (0.6, 0, 0.8) and origin (100, 0, 0), screen x 180 gives z
    // = 0.6 * (100 - 180) / 0.8 = -60.
    const Vector3 origin = t.Position();
    // The ray (x, y, z) for every z; the plane: dot(p - origin, normal) = 0.
    if (std::fabs(normal.z) < 1e-6f) return false;
    const float z =
        origin.z +
        (normal.x * (origin.x - screenPoint.x) + normal.y * (origin.y - screenPoint.y)) / normal.z;
    worldPoint = {screenPoint.x, screenPoint.y, z};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
    const Vector3 local = rect.GetTransform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    // The order matters: `local` is set only when the conversion succeeds.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) &&
           rect.Rect().Contains(local);
}

}  // namespace lantern
