#pragma once
// Interstitials on request from scene wiring: preloads one half a second after its first frame.

#include "engine/core/component.h"

class ControllerAds : public lantern::Component {
    LANTERN_CLASS(ControllerAds, lantern::Component)
public:
    /// Schedules PreloadInter after 0.5 s of game time.
    void OnStart() override;
    /// AdsManager.Instance.PreLoadInterstitial().
    void PreloadInter();
    /// AdsManager.Instance.ShowInterstitial() (the manager's interval applies).
    void ShowInter();
};
