/*
 * Picks one text for a locked object and hands it to the inventory message line. The component
 * listens to the Interactable on its own object only while enabled, and each interaction event
 * runs one lookup: lock state, then the bar's selected item id, then the row list. Nothing is
 * cached between tries, so a change of lock or selection counts from the next event.
 */
#include "game/interactions/message_interaction.h"

#include "game/interactions/interactable.h"
#include "game/inventory/inventory_message_controller.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/item.h"
#include "game/inventory/item_display_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Ferrowin::Interactions {

void InteractionMessage::Bind(lantern::TypeBuilder<InteractionMessage>& type) {
    type.Name("Ferrowin.Interactions.InteractionMessage");
    type.Field("itemId", &InteractionMessage::itemId);
    type.Field("message", &InteractionMessage::message);
}

void MessageInteraction::Bind(lantern::TypeBuilder<MessageInteraction>& type) {
    using lantern::Access;
    type.Name("Ferrowin.Interactions.MessageInteraction");
    type.Field("messageDuration", &MessageInteraction::messageDuration);
    type.Field("messages", &MessageInteraction::messages);
}

void MessageInteraction::OnCreate() {
    _targetInteractable = GetComponent<Interactable>();
    for (const InteractionMessage& row : messages) {
        // The row with an empty id is the default one, so it is not checked against the templates.
        // An unknown id is only reported; the row stays in the list.
        if (row.itemId.IsEmpty() || HasItemTemplate(GetWorld(), row.itemId)) continue;
        lantern::Log::Error(
            "[MessageInteraction.OnCreate] '{0}': no item template has the id '{1}'; its message "
            "shows only for an item of that id",
            GetGameObject().Name(), std::string(row.itemId));
    }
}

void MessageInteraction::OnEnable() {
    // Uses the reference found in OnCreate. OnDisable removes the same handler, so enabling again
    // does not leave two subscriptions.
    if (Interactable* target = _targetInteractable.Get())
        target->OnInteract.Add(this, &MessageInteraction::OnInteract);
}

void MessageInteraction::OnDisable() {
    if (Interactable* target = _targetInteractable.Get()) {
        target->OnInteract.Remove(this, &MessageInteraction::OnInteract);
    }
}

void MessageInteraction::OnInteract() {
    const Interactable* target = _targetInteractable.Get();
    if (!target || !target->IsLocked()) return;
    const InventorySystem::InventoryUI* bar = InventorySystem::InventoryUI::Instance.Get();
    // Without a bar the id is empty, as for an empty slot, and the first loop then already finds
    // the default row.
    const std::string id = bar ? bar->SelectedItemId() : std::string();
    const InteractionMessage* chosen = nullptr;
    // The first row with the id wins; a later duplicate is never reached.
    for (const InteractionMessage& row : messages) {
        if (std::string(row.itemId) == id) {
            chosen = &row;
            break;
        }
    }
    // The default is sought only after the whole list was searched, so it may stand anywhere, even
    // before the item's own row.
    if (!chosen) {
        for (const InteractionMessage& row : messages) {
            if (std::string(row.itemId).empty()) {
                chosen = &row;
                break;
            }
        }
    }
    if (!chosen) return;
    if (InventorySystem::InventoryMessageController* line =
            InventorySystem::InventoryMessageController::Instance.Get()) {
        line->DisplayMessage(chosen->message, messageDuration);
    }
}

bool HasItemTemplate(lantern::World& world, const std::string& id) {
    for (const lantern::Ref<InventorySystem::Item>& item :
         InventorySystem::ItemDisplayManager::Items(world)) {
        // Null entries in the template list are passed over.
        if (item && item->id == id) return true;
    }
    return false;
}

}  // namespace Ferrowin::Interactions
