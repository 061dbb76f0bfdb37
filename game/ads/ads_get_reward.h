#pragma once
// A button's rewarded ad: RequestReward shows one and fires the designer-wired reward.

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"

class AdsGetReward : public lantern::Component {
    LANTERN_CLASS(AdsGetReward, lantern::Component)
public:
    /// What the reward does (designer-wired).
    lantern::InspectorEvent onReward;

    /// Asks the manager for a rewarded ad whose reward invokes `onReward` (while this component
    /// lives). No ad ready: only the manager's log line.
    void RequestReward();
};
