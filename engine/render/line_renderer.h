#pragma once
// Line renderers: a strip through a list of points, `width` metres wide, always turned towards
// the camera, unlit, in `color` (× the first material's colour and texture when there is one).
// Points are in world space, or in the object's own space when `useWorldSpace` is false.

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/renderer.h"

#include <vector>

namespace lantern {

class LineRenderer final : public Renderer {
    LANTERN_CLASS(LineRenderer, Renderer)
public:
    LineRenderer();

    std::vector<Vector3> positions;
    /// Width in metres.
    float width = 0.05f;
    Color color = Color::White();
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// Resizes the list (new points at the origin); a negative count is taken as 0.
    void SetPositionCount(int count);
    /// Sets point `index`; an index outside the list is reported with an error line.
    void SetPosition(int index, const Vector3& position);
    /// Point `index`, or the origin (with an error line) outside the list.
    Vector3 GetPosition(int index) const;
    /// Replaces every point.
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

    /// The points in world space.
    std::vector<Vector3> WorldPositions() const;
    Bounds WorldBounds() const override;
};

}  // namespace lantern
