#pragma once
// Shows the touch controls only to a player who plays with them: on a desktop the canvas of the
// joystick, the buttons and the look pad is switched off, so the mouse never lands on them.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Ferrowin::PlayerControls {

class FP_Input;

/// On the root of the touch controls. At creation it deactivates its object unless the
/// application plays with the touch controls (`--touch`, a phone); in a world without
/// application services it follows `playerInput.UseMobileInput`.
class TouchControlsSwitch : public lantern::Component {
    LANTERN_CLASS(TouchControlsSwitch, lantern::Component)
public:
    lantern::Ref<FP_Input> playerInput;

    void OnCreate() override;
};

}  // namespace Ferrowin::PlayerControls
