/*
 * Ties the fields of a light and the values of its two enums to the names scene files use. The
 * names are strings apart from the C++ identifiers, so a member can be renamed without touching
 * scene data, while a changed string breaks files that use the old one.
 */
#include "engine/render/light.h"

namespace lantern {

void LanternBindEnum(TypeBuilder<LightType>& type) {
    type.Name("Lantern.LightType")
        .Value("Spot", LightType::Spot)
        .Value("Directional", LightType::Directional)
        .Value("Point", LightType::Point);
}

void LanternBindEnum(TypeBuilder<LightShadows>& type) {
    type.Name("Lantern.LightShadows")
        .Value("None", LightShadows::None)
        .Value("Hard", LightShadows::Hard)
        .Value("Soft", LightShadows::Soft);
}

void Light::Bind(TypeBuilder<Light>& type) {
    type.Name("Lantern.Light");
    // "type" names the component's class in scene files; the light's kind is "lightType".
    type.Field("lightType", &Light::type);
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
    type.Field("range", &Light::range);
    type.Field("spotAngle", &Light::spotAngle);
    type.Field("shadows", &Light::shadows);
    type.Field("shadowStrength", &Light::shadowStrength);
}

}  // namespace lantern
