/*
 * Reacts to the bar's selected item in two separate ways: a button press polled each frame fires
 * the matching rows' events, and EnableButtons switches the rows' button objects. Both ask the bar
 * for the id when they run and compare it with nameItem, so this class holds no selection that
 * could go stale.
 */
#include "game/inventory/dynamic_button.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/inventory/inventory_ui.h"

namespace Ferrowin::InventorySystem {

void DynamicButtonData::Bind(lantern::TypeBuilder<DynamicButtonData>& type) {
    type.Name("Ferrowin.InventorySystem.DynamicButtonData");
    type.Field("nameItem", &DynamicButtonData::nameItem);
    type.Field("buttonPC", &DynamicButtonData::buttonPC);
    type.Field("buttonMobile", &DynamicButtonData::buttonMobile);
    type.Field("OnUse", &DynamicButtonData::OnUse);
}

void DynamicButton::Bind(lantern::TypeBuilder<DynamicButton>& type) {
    using lantern::Access;
    type.Name("Ferrowin.InventorySystem.DynamicButton");
    type.Field("scriptInventoryUI", &DynamicButton::scriptInventoryUI, Access::Private);
    type.Field("dynamicButton", &DynamicButton::dynamicButton, Access::Private);
    type.Operation("EnableButtons", &DynamicButton::EnableButtons);
}

void DynamicButton::OnUpdate() {
    const lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld());
    InventoryUI* bar = scriptInventoryUI.Get();
    if (!input || !bar || !input->GetButtonDown("OpenItem")) return;
    // The id is a copy taken before the loop: a handler that changes the selection does not change
    // which rows fire during this press.
    const std::string selected = bar->SelectedItemId();
    for (DynamicButtonData& row : dynamicButton) {
        if (row.nameItem == selected) row.OnUse.Invoke();
    }
}

void DynamicButton::EnableButtons() {
    InventoryUI* bar = scriptInventoryUI.Get();
    // Without a bar the id is empty, so each row with a name is treated as not selected and has
    // its buttons switched off.
    const std::string selected = bar ? bar->SelectedItemId() : std::string();
    for (DynamicButtonData& row : dynamicButton) {
        if (row.nameItem == selected) {
            if (lantern::GameObject* mobile = row.buttonMobile.Get()) mobile->SetActive(true);
        } else {
            // Both buttons go off here, though only the mobile one is switched on above; a PC
            // button shown by other means is hidden once its item is no longer selected.
            if (lantern::GameObject* pc = row.buttonPC.Get()) pc->SetActive(false);
            if (lantern::GameObject* mobile = row.buttonMobile.Get()) mobile->SetActive(false);
        }
    }
}

}  // namespace Ferrowin::InventorySystem
