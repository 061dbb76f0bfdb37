/*
 * Decides once, at creation, whether the touch controls stay active, asking the application
 * services first and the player's input component only when there are none.
 */
#include "game/player/touch_controls_switch.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/runtime/app_services.h"
#include "game/player/fp_input.h"

namespace Ferrowin::PlayerControls {

void TouchControlsSwitch::Bind(lantern::TypeBuilder<TouchControlsSwitch>& type) {
    type.Name("Ferrowin.PlayerControls.TouchControlsSwitch");
    type.Field("playerInput", &TouchControlsSwitch::playerInput);
}

void TouchControlsSwitch::OnCreate() {
    // Stays true when neither source exists, so the controls are then left on.
    bool touch = true;
    if (auto* services = lantern::AppServices::Of(GetWorld())) {
        touch = services->App().TouchControls();
    } else if (const FP_Input* in = playerInput.Get()) {
        touch = in->UseMobileInput;
    }
    if (!touch) GetGameObject().SetActive(false);
}

}  // namespace Ferrowin::PlayerControls
