#pragma once
// The scene's render settings: ambient light and distance fog. Put one on any object of the
// scene; the first enabled one on an active object counts. Without one there is a dim grey
// ambient light and no fog.

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace lantern {

class World;

/// How fog thickens with distance d from the camera (metres): Linear from
/// `fogStartDistance` (none) to `fogEndDistance` (full); Exponential 1 − e^(−density·d);
/// ExponentialSquared 1 − e^(−(density·d)²).
enum class FogMode { Linear, Exponential, ExponentialSquared };
void LanternBindEnum(TypeBuilder<FogMode>& type);

class RenderSettings final : public Component {
    LANTERN_CLASS(RenderSettings, Component)
public:
    /// Light that reaches every lit surface from everywhere.
    Color ambientLight{0.2f, 0.2f, 0.22f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    /// The settings in force in `world`, or null when no scene has any.
    static RenderSettings* Of(const World& world);
};

}  // namespace lantern
