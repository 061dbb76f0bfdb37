#pragma once
// Blurs the picture behind a panel: ramps the "_BlurAmount" of the material on a full-screen
// image (its GraphicMaterial) to a new strength over `transitionSpeed` seconds of game time. A
// ramp started while the time scale is 0 holds where it starts until the game resumes.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace lantern {
class GameObject;
}

class SetImageBlur : public lantern::Component {
    LANTERN_CLASS(SetImageBlur, lantern::Component)
public:
    /// The material property ramped.
    static constexpr const char* kBlurProperty = "_BlurAmount";

    /// Duration of a change, in seconds of game time (0: at once).
    float transitionSpeed = 0.5f;
    /// The object carrying the blurring image and its material.
    lantern::Ref<lantern::GameObject> targetObject;

    /// Stops a running change where it stands and ramps from there to `value`.
    void SetBlurAmount(float value);
    /// The strength last written.
    float BlurAmount() const { return _blurAmount; }

    void OnStart() override;

private:
    lantern::Routine ChangeBlur(float target);
    void Write(float strength);
    void TakeMaterial();

    lantern::MaterialRef imageMaterial;
    float _blurAmount = 0;
};
