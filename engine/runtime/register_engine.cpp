#include "engine/runtime/register_engine.h"

#include "engine/anim/register_anim.h"
#include "engine/audio/register_audio.h"
#include "engine/core/register_core.h"
#include "engine/input/register_input.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/runtime/debug_components.h"
#include "engine/ui/register_ui.h"

namespace lantern {

void RegisterEngine() {
    RegisterEngineCore();
    RegisterEngineInput();
    RegisterEngineUi();
    RegisterEnginePhysics();
    RegisterEngineNav();
    RegisterEngineAnim();
    RegisterEngineAudio();
    RegisterEngineRender();
    RegisterDebugComponentTypes();
}

}  // namespace lantern
