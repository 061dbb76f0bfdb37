/*
 * Turns the trigger and collision callbacks of its object into log lines. Between a trigger's
 * enter and exit it keeps a stay count for that collider in m_stays, so overlaps with several
 * colliders are counted apart. Collisions use no stored state and are logged straight from the
 * report.
 */
#include "engine/demo/physics_report_logger.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace lantern {

namespace {
std::string Text(const Vector3& v) {
    return fmt::format("({0:.2f}, {1:.2f}, {2:.2f})", v.x, v.y, v.z);
}
}  // namespace

void PhysicsReportLogger::Bind(TypeBuilder<PhysicsReportLogger>& type) {
    type.Name("Lantern.PhysicsReportLogger");
    type.Field("logStays", &PhysicsReportLogger::logStays);
}

void PhysicsReportLogger::OnTriggerEnter(Collider& other) {
    m_stays[other.InstanceId()] = 0;
    Log::Info("[PhysicsReportLogger] '{0}' trigger enter: '{1}'", GetGameObject().Name(),
              other.GetGameObject().Name());
}

void PhysicsReportLogger::OnTriggerStay(Collider& other) {
    // Counted even when logStays is off, because the exit line reports the total.
    ++m_stays[other.InstanceId()];
    if (logStays) {
        Log::Info("[PhysicsReportLogger] '{0}' trigger stay: '{1}'", GetGameObject().Name(),
                  other.GetGameObject().Name());
    }
}

void PhysicsReportLogger::OnTriggerExit(Collider& other) {
    // Read before the erase; a collider with no entry yields 0 here.
    const int stays = m_stays[other.InstanceId()];
    m_stays.erase(other.InstanceId());
    Log::Info("[PhysicsReportLogger] '{0}' trigger exit: '{1}' after {2} stays",
              GetGameObject().Name(), other.GetGameObject().Name(), stays);
}

void PhysicsReportLogger::OnCollision(const Collision& c) {
    // Needs at least one contact in the report, since front() has no meaning on an empty list.
    const ContactPoint& first = c.contacts.front();
    Log::Info(
        "[PhysicsReportLogger] '{0}' collision with '{1}': relative velocity {2}, impulse {3}, {4} "
        "contacts, "
        "first at {5} normal {6}",
        GetGameObject().Name(), c.gameObject->Name(), Text(c.relativeVelocity), Text(c.impulse),
        c.contacts.size(), Text(first.point), Text(first.normal));
}

}  // namespace lantern
