/*
 * Ties a pausing advertisement to the activation of its object. Enabling it saves the time scale,
 * freezes play and starts the picture routine, while OnUpdate runs the close countdown in unscaled
 * time. CloseAd restores time and audio and then deactivates the object, which leads through
 * OnDisable to StopAd and the hidden event. The button and image references are tested before use,
 * so a panel works with some of them unset.
 */
#include "game/ads/ads_custom_unit.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/app_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

void AdsCustomUnit::Bind(lantern::TypeBuilder<AdsCustomUnit>& type) {
    using lantern::Access;
    type.Name("AdsCustomUnit");
    type.Field("adsSprites", &AdsCustomUnit::adsSprites);
    type.Field("adsImage", &AdsCustomUnit::adsImage);
    type.Field("changeInterval", &AdsCustomUnit::changeInterval);
    type.Field("fillTimer", &AdsCustomUnit::fillTimer);
    type.Field("buttonInstall", &AdsCustomUnit::buttonInstall);
    type.Field("buttonClose", &AdsCustomUnit::buttonClose);
    type.Field("timerClose", &AdsCustomUnit::timerClose);
    type.Field("playMarketUrl", &AdsCustomUnit::playMarketUrl);
    type.Field("appStoreUrl", &AdsCustomUnit::appStoreUrl);
    type.Field("vkPlayUrl", &AdsCustomUnit::vkPlayUrl);
    type.Field("steamUrl", &AdsCustomUnit::steamUrl);
    type.Field("_currentUrl", &AdsCustomUnit::_currentUrl, Access::Private);
    type.Field("_currentSpriteIndex", &AdsCustomUnit::_currentSpriteIndex, Access::Private);
    type.Field("_elapsedTime", &AdsCustomUnit::_elapsedTime, Access::Private);
    type.Field("_previousTimeScale", &AdsCustomUnit::_previousTimeScale, Access::Private);
    type.Operation("OpenCurrentUrl", &AdsCustomUnit::OpenCurrentUrl);
    type.Operation("CloseAd", &AdsCustomUnit::CloseAd);
}

void AdsCustomUnit::OnCreate() {
    // Overwrites whatever the bound field held; OpenCurrentUrl reads this copy, so a later change
    // to playMarketUrl does not reach it.
    _currentUrl = playMarketUrl;
    if (lantern::Button* install = buttonInstall.Get())
        install->onClick.AddListener([this] { OpenCurrentUrl(); });
    if (lantern::Button* close = buttonClose.Get()) {
        close->onClick.AddListener([this] { CloseAd(); });
        close->SetInteractable(false);
    }
}

void AdsCustomUnit::OnEnable() { StartAd(); }

void AdsCustomUnit::OnDisable() { StopAd(); }

void AdsCustomUnit::StartAd() {
    lantern::Time& time = GetWorld().GetTime();
    // Read before the scale is set to 0; the other way round CloseAd would restore 0 and play
    // would stay frozen.
    _previousTimeScale = time.TimeScale();
    time.SetTimeScale(0);
    lantern::AudioListener::SetPause(GetWorld(), true);
    _elapsedTime = 0;
    if (lantern::Image* fill = fillTimer.Get()) fill->SetFillAmount(0);
    if (lantern::Button* close = buttonClose.Get()) close->SetInteractable(false);
    _adCoroutine = StartRoutine(ChangeSprites());
    lantern::Log::Info("[AdsCustomUnit] '{0}' shows; the game is paused", GetGameObject().Name());
}

void AdsCustomUnit::StopAd() {
    // Zero stands for no running routine, so the id is cleared once the routine is stopped.
    if (_adCoroutine != 0) {
        StopRoutine(_adCoroutine);
        _adCoroutine = 0;
    }
    hidden.Raise(*this);
}

lantern::Routine AdsCustomUnit::ChangeSprites() {
    for (;;) {
        UpdateAd();
        // The wait has to be in real time: with the time scale at 0, a wait in game time would not
        // end.
        co_await lantern::WaitRealSeconds(changeInterval);
    }
}

void AdsCustomUnit::UpdateAd() {
    if (adsSprites.empty()) return;
    // Steps before showing and wraps at the end: with three pictures and index 0, the calls show
    // 1, 2, 0. StartAd leaves the index alone, which is why a new showing carries on from the
    // last.
    _currentSpriteIndex = (_currentSpriteIndex + 1) % static_cast<int>(adsSprites.size());
    if (lantern::Image* image = adsImage.Get())
        image->sprite = adsSprites[static_cast<std::size_t>(_currentSpriteIndex)];
}

void AdsCustomUnit::OnUpdate() {
    // The scaled delta is 0 during the pause, so only the unscaled one moves the countdown: with
    // timerClose 5, 2.5 seconds fill half the bar.
    _elapsedTime += GetWorld().GetTime().UnscaledDeltaTime();
    if (lantern::Image* fill = fillTimer.Get()) fill->SetFillAmount(_elapsedTime / timerClose);
    if (_elapsedTime >= timerClose) {
        if (lantern::Button* close = buttonClose.Get()) close->SetInteractable(true);
    }
}

void AdsCustomUnit::OpenCurrentUrl() {
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
    if (!services) {
        lantern::Log::Error("[AdsCustomUnit.OpenCurrentUrl] No application to open links with");
        return;
    }
    // The event depends on the opener's result; a link that was refused raises nothing.
    if (services->App().OpenURL(_currentUrl)) installOpened.Raise(*this);
}

void AdsCustomUnit::CloseAd() {
    lantern::Log::Info("[AdsCustomUnit] '{0}' closed; the time scale is {1} again",
                       GetGameObject().Name(), _previousTimeScale);
    // Time and audio come back before the object is deactivated, so listeners of hidden find
    // play's own scale in force after a close.
    GetWorld().GetTime().SetTimeScale(_previousTimeScale);
    lantern::AudioListener::SetPause(GetWorld(), false);
    GetGameObject().SetActive(false);
}
