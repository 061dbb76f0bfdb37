#pragma once
// The desktop mouse cursor during play: hidden and locked to the window's centre, free while
// the Space key is held so that the player can point at the inventory bar.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class GameObject;
class InputSystem;
}  // namespace lantern

namespace Ferrowin::PlayerControls {

class FP_CameraLook;
class FP_Input;

/// Hides and locks the mouse cursor during desktop play and frees it while Space is held (the
/// view, picking and throwing hold back meanwhile). Does nothing with touch controls.
class FP_CursorController : public lantern::Component {
    LANTERN_CLASS(FP_CursorController, lantern::Component)
public:
    /// The player's object (FP_Input and FP_CameraLook are taken from it at creation).
    lantern::Ref<lantern::GameObject> _playerController;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool Desktop() const;
    void Hide();
    void Show();

    lantern::Ref<FP_Input> _playerInput;
    lantern::Ref<FP_CameraLook> _playerCameraLook;
    lantern::InputSystem* m_input = nullptr;  // the world's, taken at creation
};

}  // namespace Ferrowin::PlayerControls
