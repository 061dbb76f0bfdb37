/*
 * Registers the component's type name and gives SubscribeForSaving an empty body that overrides
 * can call.
 */
#include "game/saving/saveable_component.h"

namespace Ferrowin::SavingSystem {

void SaveableComponent::Bind(lantern::TypeBuilder<SaveableComponent>& type) {
    type.Name("Ferrowin.SavingSystem.SaveableComponent");
}

void SaveableComponent::SubscribeForSaving(ISaveSystem&) {}

}  // namespace Ferrowin::SavingSystem
