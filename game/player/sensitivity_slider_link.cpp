#include "game/player/sensitivity_slider_link.h"

#include "engine/runtime/app_services.h"
#include "engine/ui/slider.h"
#include "game/player/fp_camera_look.h"
#include "game/player/fp_lookpad.h"

namespace Ferrowin::PlayerControls {

void SensitivitySliderLink::Bind(lantern::TypeBuilder<SensitivitySliderLink>& type) {
    type.Name("Ferrowin.PlayerControls.SensitivitySliderLink");
    type.Field("slider", &SensitivitySliderLink::slider);
    type.Field("cameraLook", &SensitivitySliderLink::cameraLook);
    type.Field("lookPad", &SensitivitySliderLink::lookPad);
}

void SensitivitySliderLink::OnCreate() {
    lantern::Slider* s = slider.Get();
    if (!s) return;
    // Before the camera look's first frame, which sets the slider from the stored value.
    if (FP_CameraLook* look = cameraLook.Get()) look->SensitivitySlider = s;
    m_listener = s->onValueChanged.AddListener([this] { Changed(); });
}

void SensitivitySliderLink::OnStart() {
    // The pad starts from the stored value too, even when setting the slider changes nothing
    // (a slider already at that value raises no change).
    FP_Lookpad* pad = lookPad.Get();
    auto* services = lantern::AppServices::Of(GetWorld());
    if (pad && services && services->Prefs().HasKey("Sensitivity")) {
        pad->Sensitivity = services->Prefs().GetFloat("Sensitivity", pad->Sensitivity);
    }
}

void SensitivitySliderLink::OnDestroy() {
    if (lantern::Slider* s = slider.Get(); s && m_listener)
        s->onValueChanged.RemoveListener(m_listener);
    m_listener = 0;
}

void SensitivitySliderLink::Changed() {
    const lantern::Slider* s = slider.Get();
    if (!s) return;
    if (FP_CameraLook* look = cameraLook.Get()) look->ChangeSensitivity(s->Value());
    if (FP_Lookpad* pad = lookPad.Get()) pad->ChangeSensitivity(s->Value());
}

}  // namespace Ferrowin::PlayerControls
