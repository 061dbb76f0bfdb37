/*
 * Forwards each use to the Interactable in `target`, so lock rules, saved state and events stay
 * with that object and no state is kept here.
 */
#include "game/interactions/interactable_link.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/interactions/interactable.h"

namespace Ferrowin::Interactions {

void InteractableLink::Bind(lantern::TypeBuilder<InteractableLink>& type) {
    type.Name("Ferrowin.Interactions.InteractableLink");
    type.Implements<IInteractable>();
    type.Field("target", &InteractableLink::target);
    type.Operation("Interact", &InteractableLink::Interact);
}

void InteractableLink::Interact() {
    Interactable* used = target.Get();
    if (!used) {
        lantern::Log::Error("[InteractableLink.Interact] '{0}': no target to use",
                            GetGameObject().Name());
        return;
    }
    // A locked or paused target answers just as if it had been used directly.
    used->Interact();
}

}  // namespace Ferrowin::Interactions
