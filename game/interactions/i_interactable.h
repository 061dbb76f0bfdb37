#pragma once
// What the picking component talks to: something the player can use.

#include "engine/core/type_of.h"

namespace Ferrowin::Interactions {

/// One operation: the player uses the thing (looked at and the use button pressed, or tapped).
class IInteractable {
    LANTERN_STRUCT(IInteractable, void)
    virtual ~IInteractable() = default;
    virtual void Interact() = 0;
};

}  // namespace Ferrowin::Interactions
