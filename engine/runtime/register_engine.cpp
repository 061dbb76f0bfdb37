#include "engine/runtime/engine_types.h"

#include "engine/anim/anim_types.h"
#include "engine/runtime/debug_components.h"
#include "engine/audio/audio_types.h"
#include "engine/core/core_types.h"
#include "engine/input/input_types.h"
#include "engine/nav/nav_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"

namespace lantern {

void RegisterEngineTypes() {
    RegisterCoreTypes();
    RegisterInputTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterDebugComponentTypes();
}

}  // namespace lantern
