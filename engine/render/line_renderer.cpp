/*
 * Keeps the points of a line and gives them, and the box around them, in world space. Single
 * points are reached by a checked index, and a bad one logs an error and leaves the list alone.
 * The bounds are built from WorldPositions, so both follow the same space setting.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace lantern {

void LineRenderer::Bind(TypeBuilder<LineRenderer>& type) {
    type.Name("Lantern.LineRenderer");
    type.Field("positions", &LineRenderer::positions);
    type.Field("width", &LineRenderer::width);
    type.Field("color", &LineRenderer::color);
    type.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    type.Field("loop", &LineRenderer::loop);
}

// Set here because the field is inherited and cannot take a member initialiser in this class.
LineRenderer::LineRenderer() { castShadows = false; }

void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<std::size_t>(count > 0 ? count : 0));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("[LineRenderer.SetPosition] index {0} outside 0..{1} on '{2}'", index,
                   PositionCount() - 1, GetGameObject().Name());
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("[LineRenderer.GetPosition] index {0} outside 0..{1} on '{2}'", index,
                   PositionCount() - 1, GetGameObject().Name());
        return {};
    }
    return positions[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const auto& p : positions) out.push_back(GetTransform().TransformPoint(p));
    return out;
}

Bounds LineRenderer::WorldBounds() const {
    const auto points = WorldPositions();
    // Without points the box shrinks to the object's position; front() needs at least one.
    if (points.empty()) return {GetTransform().Position(), Vector3::Zero()};
    Vector3 lo = points.front(), hi = points.front();
    for (const auto& p : points) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // Half the width is added on every axis because the strip turns with the camera. A line from x
    // = 0 to 2 with width 0.1 spans -0.05 to 2.05.
    const Vector3 pad(width * 0.5f, width * 0.5f, width * 0.5f);
    return Bounds::FromMinMax(lo - pad, hi + pad);
}

}  // namespace lantern
