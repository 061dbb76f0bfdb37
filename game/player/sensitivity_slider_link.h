#pragma once
// Ties a settings menu's sensitivity slider to the player: the camera look sets the slider from
// the stored "Sensitivity" at its first frame, and every change of the slider goes to the camera
// look and the look pad (both store it). Sits on the player template's root, so a level that
// copies the template names its menu's slider with one override there.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace lantern {
class Slider;
}

namespace Ferrowin::PlayerControls {

class FP_CameraLook;
class FP_Lookpad;

/// `slider` optional; `cameraLook` and `lookPad` are the player's (either may be missing). The
/// look pad also starts from the stored "Sensitivity" when there is one.
class SensitivitySliderLink : public lantern::Component {
    LANTERN_CLASS(SensitivitySliderLink, lantern::Component)
public:
    lantern::Ref<lantern::Slider> slider;
    lantern::Ref<FP_CameraLook> cameraLook;
    lantern::Ref<FP_Lookpad> lookPad;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Changed();

    lantern::Subscription m_listener = 0;
};

}  // namespace Ferrowin::PlayerControls
