/*
 * Binds the fog and ambient light fields under their designer names and picks which settings
 * component governs a world.
 */
#include "engine/render/render_settings.h"

#include "engine/core/world.h"

namespace lantern {

void LanternBindEnum(TypeBuilder<FogMode>& type) {
    // The registered names are separate strings, so renaming an enumerator in C++ leaves them
    // unchanged.
    type.Name("Lantern.FogMode")
        .Value("Linear", FogMode::Linear)
        .Value("Exponential", FogMode::Exponential)
        .Value("ExponentialSquared", FogMode::ExponentialSquared);
}

void RenderSettings::Bind(TypeBuilder<RenderSettings>& type) {
    type.Name("Lantern.RenderSettings");
    type.Field("ambientLight", &RenderSettings::ambientLight);
    type.Field("fog", &RenderSettings::fog);
    type.Field("fogMode", &RenderSettings::fogMode);
    type.Field("fogColor", &RenderSettings::fogColor);
    type.Field("fogDensity", &RenderSettings::fogDensity);
    type.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    type.Field("fogEndDistance", &RenderSettings::fogEndDistance);
}

RenderSettings* RenderSettings::Of(const World& world) {
    // Settings are not blended: the first enabled one in search order wins outright. If all are
    // disabled the result is null, which callers must handle.
    for (RenderSettings* settings : world.FindObjectsOfType<RenderSettings>()) {
        if (settings->IsEnabled()) return settings;
    }
    return nullptr;
}

}  // namespace lantern
