#pragma once
// A button's rewarded ad: RequestReward shows one and fires the designer-wired reward.

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"

class AdsGetReward : public lantern::Component {
    LANTERN_CLASS(AdsGetReward, lantern::Component)
public:
    /// What the reward does (designer-wired).
    lantern::InspectorEvent onReward;
    /// What to do instead when no rewarded ad is ready (designer-wired; empty by default, so
    /// that nothing but the manager's log line happens), e.g. give the hint anyway.
    lantern::InspectorEvent onNotReady;

    /// Asks the manager for a rewarded ad whose reward invokes `onReward` (while this component
    /// lives). No ad ready: the manager's log line, then `onNotReady`.
    void RequestReward();
};
