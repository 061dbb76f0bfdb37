#include "game/player/register_player.h"

#include "engine/core/type_registry.h"
#include "game/player/course_milestone.h"
#include "game/player/fp_button.h"
#include "game/player/fp_camera_look.h"
#include "game/player/fp_controller.h"
#include "game/player/fp_cursor_controller.h"
#include "game/player/fp_foot_steps.h"
#include "game/player/fp_input.h"
#include "game/player/fp_joystick.h"
#include "game/player/fp_ladder_climbing_behaviour.h"
#include "game/player/fp_lookpad.h"
#include "game/player/sensitivity_slider_link.h"
#include "game/player/touch_controls_switch.h"

namespace Ferrowin {

void RegisterGamePlayer() {
    using namespace PlayerControls;
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Ferrowin.Game");
    auto add = [&](const lantern::TypeInfo& type) { registry.AddToLibrary(lib, type); };
    add(lantern::TypeOf<Inputs>());
    add(lantern::TypeOf<FP_Input>());
    add(lantern::TypeOf<AlphaControll>());
    add(lantern::TypeOf<FP_Joystick>());
    add(lantern::TypeOf<FP_Button>());
    add(lantern::TypeOf<FP_Lookpad>());
    add(lantern::TypeOf<HeadBob>());
    add(lantern::TypeOf<FP_CameraLook>());
    add(lantern::TypeOf<FP_CursorController>());
    add(lantern::TypeOf<Footsteps>());
    add(lantern::TypeOf<FP_FootSteps>());
    add(lantern::TypeOf<FP_LadderClimbingBehaviour>());
    add(lantern::TypeOf<FP_Controller>());
    add(lantern::TypeOf<TouchControlsSwitch>());
    add(lantern::TypeOf<MilestoneKind>());
    add(lantern::TypeOf<CourseMilestone>());
    add(lantern::TypeOf<SensitivitySliderLink>());
}

}  // namespace Ferrowin
