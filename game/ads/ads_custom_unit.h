#pragma once
// The game's own full-screen advertisement: a cross-promotion panel that pauses play, cycles
// its pictures, offers an install button and lets the player close it after a countdown.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"

namespace lantern {
class Button;
class Image;
}  // namespace lantern

/// A panel on its own scene object inside the interface (tagged "Ads" so its labels are
/// translated). Activating the object shows it: the time scale goes to 0 and audio pauses until
/// the close button, usable `timerClose` seconds of real time later, restores both and
/// deactivates the object. Pictures change every `changeInterval` seconds of real time; the
/// sequence goes on from one showing to the next.
class AdsCustomUnit : public lantern::Component {
    LANTERN_CLASS(AdsCustomUnit, lantern::Component)
public:
    std::vector<lantern::Sprite> adsSprites;
    lantern::Ref<lantern::Image> adsImage;
    /// Seconds of real time each picture stays.
    float changeInterval = 3;
    /// The close countdown bar (its fill goes 0 to 1).
    lantern::Ref<lantern::Image> fillTimer;
    lantern::Ref<lantern::Button> buttonInstall;
    lantern::Ref<lantern::Button> buttonClose;
    /// Seconds of real time before the close button becomes usable.
    float timerClose = 5;
    /// The store link the install button opens.
    std::string playMarketUrl;
    /// Links for other storefronts; this panel does not read them.
    std::string appStoreUrl;
    std::string vkPlayUrl;
    std::string steamUrl;

    /// Raised when the panel stops showing (its object deactivated, by CloseAd or otherwise).
    lantern::Event<AdsCustomUnit&> hidden;
    /// Raised when the install button opened the store link.
    lantern::Event<AdsCustomUnit&> installOpened;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    /// Opens the store link with the platform's link opener (only web and mail links open);
    /// the panel and the pause stay.
    void OpenCurrentUrl();
    /// Restores the time scale in force when the panel appeared, resumes audio and hides it.
    void CloseAd();
    /// Shows the next picture (nothing without pictures).
    void UpdateAd();

    /// The picture index last shown.
    int CurrentSpriteIndex() const { return _currentSpriteIndex; }
    /// Whether the panel shows now (its object active).
    bool IsShowing() const { return IsActiveAndEnabled(); }

private:
    void StartAd();
    void StopAd();
    lantern::Routine ChangeSprites();

    std::string _currentUrl;
    int _currentSpriteIndex = 0;
    float _elapsedTime = 0;
    float _previousTimeScale = 1;
    lantern::RoutineId _adCoroutine = 0;
};
