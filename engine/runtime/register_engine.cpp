/*
 * Fills the type registry by calling each module's registration in turn, core first.
 */
#include "engine/runtime/register_engine.h"

#include "engine/anim/register_anim.h"
#include "engine/audio/register_audio.h"
#include "engine/core/register_core.h"
#include "engine/core/type_of.h"
#include "engine/core/type_registry.h"
#include "engine/input/register_input.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/runtime/delayed_event.h"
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
    // DelayedEvent belongs to the runtime folder, not to one of the modules registered above, so
    // it is added here directly, under the same library name as the engine's other classes.
    TypeRegistry::Instance().AddTypes<DelayedEvent>("Lantern");
}

}  // namespace lantern
