#pragma once
// Connects the settings' sensitivity slider to the player's look components wherever they live
// (the player is its own template, so the scene cannot wire the slider to it): every change of
// the slider is passed to ChangeSensitivity of each camera look and look pad of the loaded
// scenes, which apply and store it.

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"

namespace lantern {
class Slider;
}

class SensitivityLink : public lantern::Component {
    LANTERN_CLASS(SensitivityLink, lantern::Component)
public:
    lantern::Ref<lantern::Slider> slider;

    /// Passes `value` to every camera look and look pad (active or not).
    void Apply(float value);

    void OnCreate() override;
    void OnDestroy() override;

private:
    lantern::Subscription m_change = 0;
};
