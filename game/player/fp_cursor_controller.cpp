/*
 * Switches the desktop cursor between hidden and locked, and visible and free. Enabling the
 * component hides it, disabling it shows it, and in between the frame tick reacts to the press and
 * the release of Space. Both switches need the input system and the player's camera look taken at
 * creation; lacking either, they leave the cursor as it is.
 */
#include "game/player/fp_cursor_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/player/fp_camera_look.h"
#include "game/player/fp_input.h"

namespace Ferrowin::PlayerControls {

void FP_CursorController::Bind(lantern::TypeBuilder<FP_CursorController>& type) {
    type.Name("Ferrowin.PlayerControls.FP_CursorController");
    type.Field("_playerController", &FP_CursorController::_playerController);
}

void FP_CursorController::OnCreate() {
    m_input = lantern::InputSystem::Of(GetWorld());
    if (lantern::GameObject* player = _playerController.Get()) {
        _playerInput = player->GetComponent<FP_Input>();
        _playerCameraLook = player->GetComponent<FP_CameraLook>();
    }
}

// A missing FP_Input counts as desktop. The flag is read on each call, so a change takes effect at
// the next tick.
bool FP_CursorController::Desktop() const {
    const FP_Input* in = _playerInput.Get();
    return !(in && in->UseMobileInput);
}

void FP_CursorController::OnEnable() {
    if (Desktop()) Hide();
}

void FP_CursorController::OnDisable() {
    if (Desktop()) Show();
}

void FP_CursorController::OnUpdate() {
    if (!Desktop()) return;
    const lantern::InputSystem* keys = m_input;
    if (!keys) return;
    // If both edges fall in one frame, Hide runs last and the cursor ends locked.
    if (keys->GetKeyDown(lantern::Key::Space)) Show();
    if (keys->GetKeyUp(lantern::Key::Space)) Hide();
}

void FP_CursorController::Hide() {
    lantern::InputSystem* keys = m_input;
    if (!_playerCameraLook || !keys) return;
    keys->SetCursorVisible(false);
    keys->SetCursorLock(lantern::CursorLockMode::Locked);
}

void FP_CursorController::Show() {
    lantern::InputSystem* keys = m_input;
    if (!_playerCameraLook || !keys) return;
    keys->SetCursorVisible(true);
    keys->SetCursorLock(lantern::CursorLockMode::None);
}

}  // namespace Ferrowin::PlayerControls
