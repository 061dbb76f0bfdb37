#pragma once
// The previewed arc of an aimed throw and the point where it first meets something.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace lantern {
class LineRenderer;
}

namespace Ferrowin::Utility {

/// Computes the ballistic arc of a body leaving a point with a given speed (no air drag, the
/// physics gravity's vertical part) in steps of CALCULATION_PRECISION seconds, casting one ray
/// per step between consecutive points (at most MAX_CALCULATION_COUNT − 1 rays), and draws it
/// on the line renderer of its own object up to the first point at or past a hit. Drawing
/// never changes the line's visibility (Show, Hide).
class TrajectoryRenderer : public lantern::Component {
    LANTERN_CLASS(TrajectoryRenderer, lantern::Component)
public:
    static constexpr float CALCULATION_PRECISION = 0.03f;
    static constexpr int MAX_CALCULATION_COUNT = 600;

    /// The arc from `origin` along `direction` at speed `force` ÷ `mass` (m/s). True when it
    /// hits something, with the hit point in `hitPoint` (the zero vector otherwise).
    bool Draw(const lantern::Vector3& origin, const lantern::Vector3& direction, float force,
              float mass, lantern::Vector3& hitPoint);
    /// Enables the line renderer.
    void Show();
    /// Disables it.
    void Hide();

    /// What the last Draw returned and its hit point (for observers such as the demo log).
    bool LastHit() const { return m_lastHit; }
    const lantern::Vector3& LastHitPoint() const { return m_lastHitPoint; }
    /// The line (null when its object has none).
    lantern::LineRenderer* Line() const { return _line.Get(); }

    void OnCreate() override;

private:
    int _pointCount = 30;
    lantern::Ref<lantern::LineRenderer> _line;
    bool m_lastHit = false;
    lantern::Vector3 m_lastHitPoint;
};

}  // namespace Ferrowin::Utility
