#pragma once
// MessageInteraction: a text on the inventory message line when a locked object is tried.

#include "game/inventory/item_id.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

namespace lantern {
class World;
}

namespace Ferrowin::Interactions {

class Interactable;

/// Whether an item template of the world's content ("Database/") has this id.
bool HasItemTemplate(lantern::World& world, const std::string& id);

/// The message for one selected item; the row whose `itemId` is the empty text is the
/// default, shown for any item without a row of its own (and for an empty slot).
struct InteractionMessage {
    LANTERN_STRUCT(InteractionMessage, void)
    InventorySystem::ItemId itemId;
    /// A phrase key; translated on the message line.
    std::string message;
};

/// After each try of the interactable while it is locked, shows the message of the selected
/// item (or the default row's) for `messageDuration` seconds. With neither row nothing shows.
class MessageInteraction final : public lantern::Component {
    LANTERN_CLASS(MessageInteraction, lantern::Component)
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class InteractionCheckAccess;
    void OnInteract();

    float messageDuration = 3;
    std::vector<InteractionMessage> messages;
    lantern::Ref<Interactable> _targetInteractable;
};

}  // namespace Ferrowin::Interactions
