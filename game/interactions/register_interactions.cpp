#include "game/interactions/register_interactions.h"

#include "game/interactions/animation_interaction.h"
#include "game/interactions/audio_interaction.h"
#include "game/interactions/breakable_interaction.h"
#include "game/interactions/event_interaction.h"
#include "game/interactions/hover_highlight.h"
#include "game/interactions/interactable.h"
#include "game/interactions/interaction_debug_watch.h"
#include "game/interactions/interaction_raycaster.h"
#include "game/interactions/message_interaction.h"

namespace Ferrowin {

void RegisterGameInteractions() {
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Ferrowin.Game");
    auto add = [&](const lantern::TypeInfo& type) { registry.AddToLibrary(lib, type); };
    add(lantern::TypeOf<Interactions::IInteractable>());
    add(lantern::TypeOf<Interactions::LockCondition>());
    add(lantern::TypeOf<Interactions::Interactable>());
    add(lantern::TypeOf<Interactions::Animations::AnimationInteraction>());
    add(lantern::TypeOf<Interactions::Audio::AudioInteraction>());
    add(lantern::TypeOf<Interactions::EventInteraction>());
    add(lantern::TypeOf<Interactions::Effects::HoverHighlight>());
    add(lantern::TypeOf<Interactions::InteractionDebugWatch>());
    add(lantern::TypeOf<Interactions::InteractionRaycaster>());
    add(lantern::TypeOf<Interactions::InteractionMessage>());
    add(lantern::TypeOf<Interactions::MessageInteraction>());
    add(lantern::TypeOf<Interactions::IBreakable>());
    add(lantern::TypeOf<Interactions::BreakableInteraction>());
}

}  // namespace Ferrowin
