#pragma once
// A scripted walker for demo and test scenes: moves its object's capsule mover along a route.

#include "engine/core/component.h"
#include "engine/math/vector3.h"

#include <vector>

namespace lantern {

/// Walks the CharacterController on its object through `route` (world points; only their
/// horizontal place matters) at `speed` m/s, falling under `gravity` m/s², one Move per
/// physics step; logs "[RouteWalker] '<name>' reached point <i>" at each point and stops at
/// the last one (or starts over with `loop`). Scene fields: "route", "speed" (2), "gravity"
/// (20), "loop" (false).
class RouteWalker final : public Component {
    LANTERN_CLASS(RouteWalker, Component)
public:
    std::vector<Vector3> route;
    float speed = 2.0f;
    float gravity = 20.0f;
    bool loop = false;

    /// Index of the point being walked to; route.size() once done.
    std::size_t Next() const { return m_next; }

    void OnFixedUpdate() override;

private:
    std::size_t m_next = 0;
    float m_fall = 0;
};

}  // namespace lantern
