#pragma once
// A timer for scenes: raises an inspector event after a delay of game time, once or repeating.

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"

namespace lantern {

/// After `delay` seconds of game time from its first frame (a delayed call of its own
/// "Fire"), raises `onTime`; with `repeatEvery` > 0 again every that many seconds.
class DelayedEvent final : public Component {
    LANTERN_CLASS(DelayedEvent, Component)
public:
    float delay = 1;
    float repeatEvery = 0;
    InspectorEvent onTime;

    void Fire();
    void OnStart() override;
};

}  // namespace lantern
