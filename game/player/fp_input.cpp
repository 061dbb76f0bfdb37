/*
 * Answers the player's control queries from the touch widgets in mobileInputs, and the inventory
 * query from the keyboard. No query keeps state here: each looks its widget up when called and
 * falls back to zero or false if it is missing. The touch queries don't test UseMobileInput, so a
 * caller has to choose the control world itself.
 */
#include "game/player/fp_input.h"

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/runtime/app_services.h"
#include "game/player/fp_button.h"
#include "game/player/fp_joystick.h"
#include "game/player/fp_lookpad.h"

namespace Ferrowin::PlayerControls {

void Inputs::Bind(lantern::TypeBuilder<Inputs>& type) {
    type.Name("Ferrowin.PlayerControls.Inputs");
    type.Field("moveJoystick", &Inputs::moveJoystick);
    type.Field("lookPad", &Inputs::lookPad);
    type.Field("runButton", &Inputs::runButton);
    type.Field("jumpButton", &Inputs::jumpButton);
    type.Field("crouchButton", &Inputs::crouchButton);
    type.Field("shotButton", &Inputs::shotButton);
    type.Field("reloadButton", &Inputs::reloadButton);
}

void FP_Input::Bind(lantern::TypeBuilder<FP_Input>& type) {
    type.Name("Ferrowin.PlayerControls.FP_Input");
    type.Field("UseMobileInput", &FP_Input::UseMobileInput);
    type.Field("mobileInputs", &FP_Input::mobileInputs);
}

// Until this runs the flag still has the scene's value, so code that reads it earlier may see a
// different answer.
void FP_Input::OnCreate() {
    m_input = lantern::InputSystem::Of(GetWorld());
    // The build decides on a phone; here the application knows whether the touch controls are
    // in use (`--touch`).
    if (auto* services = lantern::AppServices::Of(GetWorld()))
        UseMobileInput = services->App().TouchControls();
}

// A missing joystick reads the same as a centred one; callers can't tell them apart.
lantern::Vector2 FP_Input::MoveInput() const {
    const FP_Joystick* stick = mobileInputs.moveJoystick.Get();
    return stick ? stick->Coordinates() : lantern::Vector2::Zero();
}

lantern::Vector2 FP_Input::LookInput() const {
    const FP_Lookpad* pad = mobileInputs.lookPad.Get();
    return pad ? pad->LookInput() : lantern::Vector2::Zero();
}

// Reads the same button as Shoot, so one finger can hold the shot and aim.
lantern::Vector2 FP_Input::ShotInput() const {
    const FP_Button* button = mobileInputs.shotButton.Get();
    return button ? button->MoveInput() : lantern::Vector2::Zero();
}

bool FP_Input::Shoot() const {
    const FP_Button* button = mobileInputs.shotButton.Get();
    return button && button->IsPressed();
}

// Reports the release, unlike Shoot, Run and Jump, which report holding; a caller that skips a
// frame can miss it.
bool FP_Input::Reload() const {
    const FP_Button* button = mobileInputs.reloadButton.Get();
    return button && button->OnRelease();
}

bool FP_Input::Run() const {
    const FP_Button* button = mobileInputs.runButton.Get();
    return button && button->IsPressed();
}

bool FP_Input::Jump() const {
    const FP_Button* button = mobileInputs.jumpButton.Get();
    return button && button->IsPressed();
}

// The state lives in the button, so a caller that wants single presses must compare with the value
// it saw before.
bool FP_Input::Crouch() const {
    const FP_Button* button = mobileInputs.crouchButton.Get();
    return button && button->Toggle();
}

// The touch test comes first, so a Space key held during touch play has no effect.
bool FP_Input::InventoryButton() const {
    if (UseMobileInput) return false;
    const lantern::InputSystem* keys = m_input;
    return keys && keys->GetKey(lantern::Key::Space);
}

}  // namespace Ferrowin::PlayerControls
