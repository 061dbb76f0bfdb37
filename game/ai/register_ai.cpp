/*
 * Lists the game's AI classes in one call that adds them to the type registry under the library
 * name "Ferrowin.Game".
 */
#include "game/ai/register_ai.h"

#include "engine/core/type_registry.h"
#include "game/ai/ai_animator.h"
#include "game/ai/ai_field_of_view.h"
#include "game/ai/ai_footsteps.h"
#include "game/ai/ai_logic.h"
#include "game/ai/ai_make_noise.h"
#include "game/ai/ai_movement_speed.h"
#include "game/ai/ai_tracking_head.h"
#include "game/ai/ai_trigger_event.h"
#include "game/ai/drop_down_difficult.h"
#include "game/ai/host_animation.h"
#include "game/ai/saved_host.h"
#include "game/ai/trap.h"
#include "game/ai/trap_hold.h"

namespace Ferrowin {

void RegisterGameAi() {
    // The template list is written out by hand: a new class of this group has to be added here,
    // with its header included above, to be registered by this function.
    lantern::TypeRegistry::Instance()
        .AddTypes<PointAddData, AILogic, AIFieldOfView, AITrackingHead, SpeedPatametrs,
                  AIMovementSpeed, DropDownDifficult, AIAnimator, StepsAudioData, AIFootsteps, Trap,
                  AITriggerEvent, AIMakeNoise, HostAnimation, TrapHold, SavedHost>("Ferrowin.Game");
}

}  // namespace Ferrowin
