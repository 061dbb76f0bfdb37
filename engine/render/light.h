#pragma once
// Lights. A directional light shines along its object's forward axis from infinitely far; a
// point light shines from its object's position out to `range` metres; a spot light is a point
// light limited to a cone of `spotAngle` degrees around the forward axis (the player's lamp).
// Light falls off smoothly to nothing at `range`.
//
// Shadows: the first enabled spot light with `shadows` other than None casts shadows (one
// shadow map per frame); other lights light through everything. A frame uses at most
// RenderSystem::kMaxLights lights: directional ones first, then the rest nearest the camera.

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace lantern {

enum class LightType { Spot, Directional, Point };
void LanternBindEnum(TypeBuilder<LightType>& type);

/// Whether a light casts shadows (Hard and Soft differ only in the edge's filtering).
enum class LightShadows { None, Hard, Soft };
void LanternBindEnum(TypeBuilder<LightShadows>& type);

class Light final : public Component {
    LANTERN_CLASS(Light, Component)
public:
    /// The kind of light ("lightType" in scene files, where "type" names the component).
    LightType type = LightType::Point;
    Color color = Color::White();
    /// Brightness multiplier (1 is the colour as given at the source).
    float intensity = 1;
    /// Reach of point and spot lights, metres.
    float range = 10;
    /// Full cone angle of a spot light, degrees (1..179).
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    /// How dark shadows are, 0 (none) to 1 (no light of this lamp at all).
    float shadowStrength = 1;
};

}  // namespace lantern
