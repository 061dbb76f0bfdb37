/*
 * Moves a CharacterController once per physics step, combining a fall speed carried in m_fall with
 * a horizontal step toward route[m_next]. Falling goes on after the route is finished or when it
 * is empty.
 */
#include "engine/demo/route_walker.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"

#include <algorithm>

namespace lantern {

void RouteWalker::Bind(TypeBuilder<RouteWalker>& type) {
    type.Name("Lantern.RouteWalker");
    type.Field("route", &RouteWalker::route);
    type.Field("speed", &RouteWalker::speed);
    type.Field("gravity", &RouteWalker::gravity);
    type.Field("loop", &RouteWalker::loop);
}

void RouteWalker::OnFixedUpdate() {
    auto* mover = GetComponent<CharacterController>();
    if (!mover) return;
    const float dt = GetWorld().GetTime().FixedDeltaTime();
    // On the ground the fall speed is held at -1 rather than 0. In the air, gravity 20 and dt 0.02
    // take it from -1 to -1.4.
    m_fall = mover->IsGrounded() ? -1.0f : m_fall - gravity * dt;
    Vector3 step(0, m_fall * dt, 0);
    if (m_next < route.size()) {
        const Vector3 here = GetTransform().Position();
        Vector3 toward(route[m_next].x - here.x, 0, route[m_next].z - here.z);
        const float left = toward.Magnitude();
        // At speed 2 and dt 0.02 a step is 0.04, so the 0.05 floor decides.
        const float reach = std::max(speed * dt, 0.05f);
        if (left <= reach) {
            Log::Info("[RouteWalker] '{0}' reached point {1}", GetGameObject().Name(), m_next);
            ++m_next;
            if (m_next == route.size() && loop) m_next = 0;
        }
        step += toward.Normalized() * std::min(speed * dt, left);
    }
    mover->Move(step);
}

}  // namespace lantern
