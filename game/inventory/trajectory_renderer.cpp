/*
 * Predicts the flight of a thrown body and shows it as a line. Draw samples the arc at fixed time
 * steps, casts a ray along each segment and stops at the first hit, then hands the points to the
 * line renderer found in OnCreate. Show and Hide only switch that renderer on or off. Without a
 * renderer the hit is still computed.
 */
#include "game/inventory/trajectory_renderer.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"

namespace Ferrowin::Utility {

void TrajectoryRenderer::Bind(lantern::TypeBuilder<TrajectoryRenderer>& type) {
    using lantern::Access;
    type.Name("Ferrowin.Utility.TrajectoryRenderer");
    type.Field("_pointCount", &TrajectoryRenderer::_pointCount, Access::Private);
    type.Field("_line", &TrajectoryRenderer::_line, Access::Private);
    type.Operation("Show", &TrajectoryRenderer::Show);
    type.Operation("Hide", &TrajectoryRenderer::Hide);
}

void TrajectoryRenderer::OnCreate() {
    // The editor's rule: fewer than three points make no arc.
    if (_pointCount <= 2) _pointCount = 3;
    _line = GetComponent<lantern::LineRenderer>();
    if (!_line)
        lantern::Log::Error("[TrajectoryRenderer] '{0}' has no LineRenderer",
                            GetGameObject().Name());
}

bool TrajectoryRenderer::Draw(const lantern::Vector3& origin, const lantern::Vector3& direction,
                              float force, float mass, lantern::Vector3& hitPoint) {
    // A miss leaves this at zero, which is also a valid position, so callers must go by the return
    // value.
    hitPoint = lantern::Vector3::Zero();
    lantern::LineRenderer* line = _line.Get();
    if (line) line->SetPositionCount(_pointCount);
    const lantern::Vector3 d = direction.Normalized();
    const lantern::PhysicsWorld* physics = GetWorld().GetSystem<lantern::PhysicsWorld>();
    const float g = physics ? physics->Gravity().y : lantern::PhysicsWorld::kDefaultGravity.y;
    // Force acts as an impulse: 10 on a mass of 2 gives a speed of 5. The mass must not be zero.
    const lantern::Vector3 v = d * (force / mass);

    std::vector<lantern::Vector3> points;
    points.reserve(MAX_CALCULATION_COUNT);
    points.push_back(origin);
    bool hit = false;
    // The origin is already the first point, so the arc has at most MAX_CALCULATION_COUNT points.
    for (int i = 1; i < MAX_CALCULATION_COUNT; ++i) {
        const float t = static_cast<float>(i) * CALCULATION_PRECISION;
        // Gravity acts on y alone and g is negative when it pulls down: with v.y = 5, g = -10 and
        // t = 1 the height is back at the origin's, 5 - 5 = 0.
        const lantern::Vector3 p(origin.x + v.x * t, origin.y + v.y * t + 0.5f * g * t * t,
                                 origin.z + v.z * t);
        const lantern::Vector3 step = p - points.back();
        const lantern::Vector3 from = points.back();
        // Stored before the cast, so after a hit the line ends at this sample and not at the hit
        // point.
        points.push_back(p);
        // With no physics world there is nothing to hit and the full arc is drawn under default
        // gravity.
        if (!physics) continue;
        if (auto found = physics->Raycast(from, step.Normalized(), step.Magnitude())) {
            hitPoint = found->point;
            hit = true;
            break;
        }
    }
    if (line) line->SetPositions(std::move(points));
    m_lastHit = hit;
    m_lastHitPoint = hitPoint;
    return hit;
}

void TrajectoryRenderer::Show() {
    if (lantern::LineRenderer* line = _line.Get()) line->SetEnabled(true);
}

void TrajectoryRenderer::Hide() {
    if (lantern::LineRenderer* line = _line.Get()) line->SetEnabled(false);
}

}  // namespace Ferrowin::Utility
