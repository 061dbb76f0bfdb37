/*
 * Runs a rewarded ad as a countdown on a panel while the game stands still. OnEnable stops time
 * and audio and resets the countdown, OnUpdate advances it and grants the reward once, and CloseAd
 * puts time and audio back before it deactivates the object. The hidden event comes from
 * OnDisable, so it follows the reward when the player closes the panel.
 */
#include "game/ads/house_rewarded_panel.h"

#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_graphic.h"

void HouseRewardedPanel::Bind(lantern::TypeBuilder<HouseRewardedPanel>& type) {
    type.Name("HouseRewardedPanel");
    type.Field("countdown", &HouseRewardedPanel::countdown);
    type.Field("timerText", &HouseRewardedPanel::timerText);
    type.Field("fillTimer", &HouseRewardedPanel::fillTimer);
    type.Field("buttonClose", &HouseRewardedPanel::buttonClose);
    type.Field("rewardLabel", &HouseRewardedPanel::rewardLabel);
    type.Field("rewardAmount", &HouseRewardedPanel::rewardAmount);
    type.Operation("CloseAd", &HouseRewardedPanel::CloseAd);
}

void HouseRewardedPanel::OnCreate() {
    if (lantern::Button* close = buttonClose.Get()) {
        close->onClick.AddListener([this] { CloseAd(); });
        close->SetInteractable(false);
    }
}

void HouseRewardedPanel::OnEnable() {
    lantern::Time& time = GetWorld().GetTime();
    // Saved before time is stopped, so that CloseAd returns to the scale the game had, for example
    // 0.5, and not simply to 1.
    m_previousTimeScale = time.TimeScale();
    time.SetTimeScale(0);
    lantern::AudioListener::SetPause(GetWorld(), true);
    m_elapsed = 0;
    m_granted = false;
    if (lantern::Image* fill = fillTimer.Get()) fill->SetFillAmount(0);
    if (lantern::Button* close = buttonClose.Get()) close->SetInteractable(false);
    ShowSecondsLeft();
}

void HouseRewardedPanel::OnUpdate() {
    // Unscaled time is needed because OnEnable set the time scale to 0; scaled time would leave
    // the countdown standing.
    m_elapsed += GetWorld().GetTime().UnscaledDeltaTime();
    if (lantern::Image* fill = fillTimer.Get())
        fill->SetFillAmount(countdown > 0 ? m_elapsed / countdown : 1);
    ShowSecondsLeft();
    // m_granted keeps later frames from granting again and is also what unlocks CloseAd.
    if (!m_granted && m_elapsed >= countdown) {
        m_granted = true;
        if (lantern::Button* close = buttonClose.Get()) close->SetInteractable(true);
        rewardEarned.Raise(*this);
    }
}

void HouseRewardedPanel::OnDisable() { hidden.Raise(*this); }

void HouseRewardedPanel::CloseAd() {
    if (!m_granted) return;  // the close button is locked until the reward
    GetWorld().GetTime().SetTimeScale(m_previousTimeScale);
    lantern::AudioListener::SetPause(GetWorld(), false);
    // Comes last because it leads to OnDisable and the hidden event, whose handlers then find time
    // and audio restored.
    GetGameObject().SetActive(false);
}

void HouseRewardedPanel::ShowSecondsLeft() {
    lantern::TextGraphic* label = timerText.Get();
    if (!label) return;
    // Rounding up shows 5 at 4.9 seconds left and 1 at 0.8, so 0 appears when the countdown is
    // over. The maximum stops it from going negative afterwards.
    const float left = std::max(0.0f, countdown - m_elapsed);
    label->text = std::to_string(static_cast<int>(std::ceil(left)));
}
