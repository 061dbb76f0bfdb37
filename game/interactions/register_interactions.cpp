/*
 * Hands the interaction types to the engine's type registry in one chained call, all under the
 * library name "Ferrowin.Game".
 */
#include "game/interactions/register_interactions.h"

#include "game/interactions/animation_interaction.h"
#include "game/interactions/audio_interaction.h"
#include "game/interactions/breakable_interaction.h"
#include "game/interactions/event_interaction.h"
#include "game/interactions/hover_highlight.h"
#include "game/interactions/interactable.h"
#include "game/interactions/interactable_link.h"
#include "game/interactions/interaction_debug_watch.h"
#include "game/interactions/interaction_raycaster.h"
#include "game/interactions/message_interaction.h"

namespace Ferrowin {

// A new interaction class or row struct has to be added to this list to be registered here. Row
// structs count as types of their own: InteractionMessage is listed next to MessageInteraction,
// whose messages field is a vector of it, and each has its own Bind.
void RegisterGameInteractions() {
    lantern::TypeRegistry::Instance()
        .AddTypes<Interactions::IInteractable, Interactions::LockCondition,
                  Interactions::Interactable, Interactions::InteractableLink,
                  Interactions::Animations::AnimationInteraction,
                  Interactions::Audio::AudioInteraction, Interactions::EventInteraction,
                  Interactions::Effects::HoverHighlight, Interactions::InteractionDebugWatch,
                  Interactions::InteractionRaycaster, Interactions::InteractionMessage,
                  Interactions::MessageInteraction, Interactions::IBreakable,
                  Interactions::BreakableInteraction>("Ferrowin.Game");
}

}  // namespace Ferrowin
