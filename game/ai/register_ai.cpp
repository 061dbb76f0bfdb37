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
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Ferrowin.Game");
    auto add = [&](const lantern::TypeInfo& type) { registry.AddToLibrary(lib, type); };
    add(lantern::TypeOf<PointAddData>());
    add(lantern::TypeOf<AILogic>());
    add(lantern::TypeOf<AIFieldOfView>());
    add(lantern::TypeOf<AITrackingHead>());
    add(lantern::TypeOf<SpeedPatametrs>());
    add(lantern::TypeOf<AIMovementSpeed>());
    add(lantern::TypeOf<DropDownDifficult>());
    add(lantern::TypeOf<AIAnimator>());
    add(lantern::TypeOf<StepsAudioData>());
    add(lantern::TypeOf<AIFootsteps>());
    add(lantern::TypeOf<Trap>());
    add(lantern::TypeOf<AITriggerEvent>());
    add(lantern::TypeOf<AIMakeNoise>());
    add(lantern::TypeOf<HostAnimation>());
    add(lantern::TypeOf<TrapHold>());
    add(lantern::TypeOf<SavedHost>());
}

}  // namespace Ferrowin
