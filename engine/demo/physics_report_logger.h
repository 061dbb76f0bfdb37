#pragma once
// Logs the physics reports its object receives: for demo and test scenes.

#include "engine/core/component.h"

#include <map>
#include <string>

namespace lantern {

/// Logs, at information level:
///   "[PhysicsReportLogger] '<this>' trigger enter: '<other>'"
///   "[PhysicsReportLogger] '<this>' trigger exit: '<other>' after <n> stays"
///   "[PhysicsReportLogger] '<this>' collision with '<other>': relative velocity (x, y, z),
///    impulse (x, y, z), <n> contacts, first at (x, y, z) normal (x, y, z)"
/// and, with "logStays" (default false), every stay. Scene field: "logStays".
class PhysicsReportLogger final : public Component {
    LANTERN_CLASS(PhysicsReportLogger, Component)
public:
    bool logStays = false;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollision(const Collision& collision) override;

private:
    std::map<std::uint64_t, int> m_stays;  // by the other collider's instance id
};

}  // namespace lantern
