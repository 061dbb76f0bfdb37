#pragma once
// The house network's rewarded ad: a panel that pauses play, counts down and grants its reward
// when the countdown ends; the close button becomes usable then.

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace lantern {
class Button;
class Image;
class TextGraphic;
}  // namespace lantern

/// Activating its object shows it (the house network does): the time scale goes to 0 and audio
/// pauses. After `countdown` seconds of real time it raises `rewardEarned` once and unlocks
/// `buttonClose`, which restores the time scale and audio and deactivates the object.
class HouseRewardedPanel : public lantern::Component {
    LANTERN_CLASS(HouseRewardedPanel, lantern::Component)
public:
    /// Seconds of real time to watch before the reward.
    float countdown = 5;
    /// Shows the whole seconds left ("5" .. "1", then "0").
    lantern::Ref<lantern::TextGraphic> timerText;
    /// Fills from 0 to 1 over the countdown.
    lantern::Ref<lantern::Image> fillTimer;
    lantern::Ref<lantern::Button> buttonClose;
    /// The reward the network reports.
    std::string rewardLabel = "bonus";
    int rewardAmount = 1;

    /// Raised once per showing, when the countdown ends.
    lantern::Event<HouseRewardedPanel&> rewardEarned;
    /// Raised when the panel stops showing.
    lantern::Event<HouseRewardedPanel&> hidden;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    /// Restores the time scale and audio and hides the panel (the close button; usable once
    /// the countdown has ended).
    void CloseAd();
    bool IsShowing() const { return IsActiveAndEnabled(); }

private:
    void ShowSecondsLeft();

    float m_elapsed = 0;
    float m_previousTimeScale = 1;
    bool m_granted = false;
};
