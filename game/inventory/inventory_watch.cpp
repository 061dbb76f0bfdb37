/*
 * Writes slot contents, selection, aiming and landings to the log, and measures how far a thrown
 * item lands from its previewed hit point. OnLateUpdate compares the present state with the last
 * one logged and writes only the differences. While an aim lasts it also stores the arc's hit in
 * m_previewHit and m_previewPoint, which OnCollision uses for the next landing.
 */
#include "game/inventory/inventory_watch.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/item.h"
#include "game/inventory/trajectory_renderer.h"

namespace Ferrowin::InventorySystem {

void InventoryWatch::Bind(lantern::TypeBuilder<InventoryWatch>& type) {
    using lantern::Access;
    type.Name("Ferrowin.InventorySystem.InventoryWatch");
    type.Field("inventory", &InventoryWatch::inventory, Access::Private);
    type.Field("bar", &InventoryWatch::bar, Access::Private);
    type.Field("trajectory", &InventoryWatch::trajectory, Access::Private);
}

// Needs `inventory` to be set, which OnLateUpdate checks first. Slots holding two uses of "rope",
// nothing and one use of "key" give "rope(2) | - | key(1)".
std::string InventoryWatch::SlotsText() const {
    std::string text;
    for (const auto& slot : inventory->Items()) {
        if (!text.empty()) text += " | ";
        text += slot ? fmt::format("{0}({1})", slot->id, slot->usageCount.Value) : "-";
    }
    return text;
}

std::string InventoryWatch::ArcText() const {
    if (!m_previewHit) return "the arc hits nothing";
    return fmt::format("the arc hits ({0:.3f}, {1:.3f}, {2:.3f})", m_previewPoint.x,
                       m_previewPoint.y, m_previewPoint.z);
}

void InventoryWatch::OnLateUpdate() {
    const double now = GetWorld().GetTime().GameTime();
    if (inventory) {
        // The text doubles as the record of the last state, so a changed usage count is logged as
        // well as a changed item.
        if (std::string slots = SlotsText(); slots != m_slots) {
            m_slots = std::move(slots);
            lantern::Log::Info("[InventoryWatch] {0:.2f} s slots: {1}", now, m_slots);
            // An item back in a slot may be thrown and land again.
            std::erase_if(m_landed, [&](const lantern::Ref<lantern::GameObject>& object) {
                return !object || !object->ActiveInHierarchy();
            });
        }
    }
    InventoryUI* ui = bar.Get();
    if (!ui) return;
    if (ui->SelectedSlot() != m_selected) {
        m_selected = ui->SelectedSlot();
        const std::string id = ui->SelectedItemId();
        // Slots count from 0 in the code and from 1 in the log, so index 0 is written as slot 1.
        lantern::Log::Info("[InventoryWatch] {0:.2f} s selected slot {1} ({2})", now,
                           m_selected + 1, id.empty() ? "empty" : id);
    }
    const Utility::TrajectoryRenderer* arc = trajectory.Get();
    // Sampled before the aiming change is logged, so the "begins" line describes the new arc.
    // After the aim ends the last sample is kept for the landing.
    if (ui->IsAiming() && arc) {
        m_previewHit = arc->LastHit();
        m_previewPoint = arc->LastHitPoint();
    }
    if (ui->IsAiming() != m_aiming) {
        m_aiming = ui->IsAiming();
        lantern::Log::Info("[InventoryWatch] {0:.2f} s aiming {1}: {2}", now,
                           m_aiming ? "begins" : "ends", ArcText());
    }
}

void InventoryWatch::OnCollision(const lantern::Collision& collision) {
    lantern::GameObject* other = collision.gameObject;
    // A collision without contacts is dropped before the item is marked as landed, so a later one
    // with a contact point can still be logged.
    if (!other || !other->GetComponent<Item>() || collision.contacts.empty()) return;
    if (std::any_of(
            m_landed.begin(), m_landed.end(),
            [&](const lantern::Ref<lantern::GameObject>& seen) { return seen.Get() == other; }))
        return;
    // From here on, further contacts of this object are ignored until OnLateUpdate takes it off
    // the list, so a bounce or a roll does not log it again.
    m_landed.emplace_back(other);
    const lantern::ContactPoint& contact = collision.contacts.front();
    const lantern::Vector3 at = contact.point;
    const std::string where = fmt::format("{0} landed on {1} at ({2:.3f}, {3:.3f}, {4:.3f})",
                                          other->Name(), GetGameObject().Name(), at.x, at.y, at.z);
    const double now = GetWorld().GetTime().GameTime();
    if (m_previewHit) {
        // Measured along the surface: a fast body is caught a little way into it, and the
        // contact point lies midway through that overlap.
        const lantern::Vector3 off = at - m_previewPoint;
        // Removes the part of the offset that points along the normal. With an offset of (0.3,
        // -0.05, 0.4) and a normal of (0, 1, 0), (0.3, 0, 0.4) remains, a distance of 0.5 m.
        const lantern::Vector3 along =
            off - contact.normal * lantern::Vector3::Dot(off, contact.normal);
        lantern::Log::Info(
            "[InventoryWatch] {0:.2f} s {1}, {2:.3f} m from the previewed hit point along the "
            "surface",
            now, where, along.Magnitude());
        m_previewHit = false;  // the preview was this throw's; a later one is measured anew
    } else {
        lantern::Log::Info("[InventoryWatch] {0:.2f} s {1}", now, where);
    }
}

}  // namespace Ferrowin::InventorySystem
