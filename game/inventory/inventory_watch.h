#pragma once
// A log of what the inventory and its bar do, for demo scenes and their end-to-end tests.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace lantern {
class GameObject;
}
namespace Ferrowin::Utility {
class TrajectoryRenderer;
}

namespace Ferrowin::InventorySystem {

class Inventory;
class InventoryUI;

/// Logs one information line per change it sees, with the game time:
///   "[InventoryWatch] 1.20 s slots: Knife(-1) | Whetstone(-1) | - | -"   a slot changed
///   "[InventoryWatch] 2.00 s selected slot 2 (Whetstone)"               the selection moved
///   "[InventoryWatch] 4.20 s aiming begins: the arc hits (x, y, z)"     (or "hits nothing")
///   "[InventoryWatch] 5.00 s aiming ends: the arc hits (x, y, z)"       the last preview
///   "[InventoryWatch] 5.34 s Brick landed on Target at (x, y, z), 0.012 m from the previewed
///    hit point along the surface"   the first contact of a thrown item with the object the
///                 watch sits on (the distance, measured across the contact normal, only for
///                 the first landing after an aimed preview)
/// Slots read "Id(usage count)", "-" for an empty slot.
class InventoryWatch final : public lantern::Component {
    LANTERN_CLASS(InventoryWatch, lantern::Component)
public:
    void OnLateUpdate() override;
    void OnCollision(const lantern::Collision& collision) override;

private:
    std::string SlotsText() const;
    std::string ArcText() const;

    lantern::Ref<Inventory> inventory;
    lantern::Ref<InventoryUI> bar;
    lantern::Ref<Utility::TrajectoryRenderer> trajectory;

    std::string m_slots;
    int m_selected = -1;
    bool m_aiming = false;
    bool m_previewHit = false;
    lantern::Vector3 m_previewPoint;
    /// Items that touched the watched object since they last left a slot.
    std::vector<lantern::Ref<lantern::GameObject>> m_landed;
};

}  // namespace Ferrowin::InventorySystem
