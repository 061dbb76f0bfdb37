#pragma once
// What makes a dropped trap catch the player: its trigger volume holds the first object with
// `holdTag` that steps in, until the trap is pried open.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace lantern {
class Transform;
}
class Trap;

/// On the trap object, beside a trigger collider and the Trap. A tagged object entering is
/// caught: `onCaught` fires (the scene binds Trap.CloseTrap and switches the player's motor
/// off) and the object is pinned where it stepped in, after every frame tick. While it is held,
/// each frame in which the input button `pryButton` is held calls Trap.OpenTrap, until the jaws
/// are all the way open (holding the button opens the trap; the scene binds
/// the trap's unlock event to `Release`), which lets the object go and fires `onReleased`. A
/// held object found more than `kLetGoDistance` from where it was caught (put elsewhere at
/// once, as by a respawn) is let go the same way. A released object is caught again only after
/// it has left the volume.
class TrapHold : public lantern::Component {
    LANTERN_CLASS(TrapHold, lantern::Component)
public:
    /// Metres: more than a motor moves in one frame.
    static constexpr float kLetGoDistance = 1.5f;

    std::string holdTag = "Player";
    std::string pryButton = "UseTake";
    /// Full type name of the held object's motor ("Ferrowin.PlayerControls.FP_Controller"):
    /// its components of that type are switched off while it is held and on again when freed.
    /// Empty: the object is only pinned.
    std::string holdComponent;
    lantern::InspectorEvent onCaught;
    lantern::InspectorEvent onReleased;

    void OnStart() override;
    void OnTriggerEnter(lantern::Collider& other) override;
    void OnTriggerExit(lantern::Collider& other) override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void Release();

    bool Holding() const { return static_cast<bool>(m_held); }

private:
    lantern::Ref<Trap> m_trap;
    lantern::Ref<lantern::Transform> m_held;
    lantern::Ref<lantern::Transform> m_released;
    std::vector<lantern::Ref<lantern::Component>> m_switchedOff;
    lantern::Vector3 m_holdPoint;
};
