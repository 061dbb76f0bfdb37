#pragma once
// InteractableLink: another face of an interactable, such as the second leaf of a pair of
// doors. The view's ray may meet it instead of the object that holds the state; using it uses
// that one.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/interactions/i_interactable.h"

namespace Ferrowin::Interactions {

class Interactable;

/// On an object with a collider, beside its own hover highlight if it has one. `target` is the
/// Interactable it stands for; with none set, using it does nothing (one log line).
class InteractableLink final : public lantern::Component, public IInteractable {
    LANTERN_CLASS(InteractableLink, lantern::Component)
public:
    lantern::Ref<Interactable> target;

    void Interact() override;
};

}  // namespace Ferrowin::Interactions
