#pragma once
// The input facade of the player: which of the two control worlds is active (touch controls or
// keyboard, mouse and game pad) and the touch controls' move, look, aim, run, jump and crouch.
// Desktop consumers read the engine's named buttons and axes themselves; the queries here read
// only the touch controls, except InventoryButton.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace lantern {
class InputSystem;
}

namespace Ferrowin::PlayerControls {

class FP_Button;
class FP_Joystick;
class FP_Lookpad;

/// The touch controls of the player; each may be missing, and a missing one reads false or zero.
struct Inputs {
    LANTERN_STRUCT(Inputs, void)
    lantern::Ref<FP_Joystick> moveJoystick;
    lantern::Ref<FP_Lookpad> lookPad;
    lantern::Ref<FP_Button> runButton;
    lantern::Ref<FP_Button> jumpButton;
    lantern::Ref<FP_Button> crouchButton;
    lantern::Ref<FP_Button> shotButton;
    lantern::Ref<FP_Button> reloadButton;
};

/// On the player object. `UseMobileInput` is decided at creation by the application: true when
/// the game plays with its touch controls (a phone, or `stillhouse --touch`), false on a desktop.
/// In a world without application services the scene's value stays.
class FP_Input : public lantern::Component {
    LANTERN_CLASS(FP_Input, lantern::Component)
public:
    /// True: the touch controls drive the player; false: keyboard, mouse and game pad.
    bool UseMobileInput = true;
    Inputs mobileInputs;

    /// The joystick's coordinates: x right, y forward, length at most 1.
    lantern::Vector2 MoveInput() const;
    /// The look pad's finger movement this frame, pixels × the pad's sensitivity.
    lantern::Vector2 LookInput() const;
    /// The aiming button's finger movement this frame, pixels.
    lantern::Vector2 ShotInput() const;
    /// The aiming button is held.
    bool Shoot() const;
    /// True in the one frame after the reload button was released.
    bool Reload() const;
    /// The run button is held.
    bool Run() const;
    /// The jump button is held.
    bool Jump() const;
    /// The crouch button's toggle state (flips with every press).
    bool Crouch() const;
    /// Desktop only: the Space key is held (the cursor is free for the inventory bar and the
    /// view, picking and throwing hold back). Always false while UseMobileInput is true.
    bool InventoryButton() const;

    void OnCreate() override;

private:
    lantern::InputSystem* m_input = nullptr;  // the world's, taken at creation
};

}  // namespace Ferrowin::PlayerControls
