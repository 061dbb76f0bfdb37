/*
 * Listens to one slider and fans its value out to the look components of the world. The
 * subscription taken in OnCreate is given back in OnDestroy.
 */
#include "game/ui/sensitivity_link.h"

#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "game/player/fp_camera_look.h"
#include "game/player/fp_lookpad.h"

void SensitivityLink::Bind(lantern::TypeBuilder<SensitivityLink>& type) {
    type.Name("SensitivityLink");
    type.Field("slider", &SensitivityLink::slider);
    type.Operation("Apply", &SensitivityLink::Apply);
}

void SensitivityLink::OnCreate() {
    if (lantern::Slider* control = slider.Get()) {
        // The listener captures this, so it must not outlive the component; m_change is the handle
        // that removes it.
        m_change = control->onValueChanged.AddListener([this](const lantern::Arg& arg) {
            // An argument that holds something other than a float is ignored.
            if (const float* value = std::get_if<float>(&arg)) Apply(*value);
        });
    }
}

void SensitivityLink::OnDestroy() {
    // The slider may already be gone, in which case there is nothing to unsubscribe from.
    if (lantern::Slider* control = slider.Get()) control->onValueChanged.RemoveListener(m_change);
}

void SensitivityLink::Apply(float value) {
    using namespace Ferrowin::PlayerControls;
    for (FP_CameraLook* look : GetWorld().FindObjectsOfType<FP_CameraLook>(true)) {
        look->ChangeSensitivity(value);
    }
    for (FP_Lookpad* pad : GetWorld().FindObjectsOfType<FP_Lookpad>(true)) {
        pad->ChangeSensitivity(value);
    }
}
