/*
 * Hands the player's component and value types to the shared type registry in one call, under one
 * library name.
 */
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
    // A type added to this folder is registered here only once it is in this list. Value types
    // stand beside the components that hold them, as AlphaControll does for the colorAlpha field
    // of FP_Joystick.
    lantern::TypeRegistry::Instance()
        .AddTypes<Inputs, FP_Input, AlphaControll, FP_Joystick, FP_Button, FP_Lookpad, HeadBob,
                  FP_CameraLook, FP_CursorController, Footsteps, FP_FootSteps,
                  FP_LadderClimbingBehaviour, FP_Controller, TouchControlsSwitch, MilestoneKind,
                  CourseMilestone, SensitivitySliderLink>("Ferrowin.Game");
}

}  // namespace Ferrowin
