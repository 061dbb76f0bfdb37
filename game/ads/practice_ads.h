#pragma once
// The periodic interstitial of the practice difficulty (entry 0, "Ghost"): an interstitial at
// the start, then every 180 seconds of real time a five-second notice counting down to one.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class GameObject;
class TextGraphic;
}  // namespace lantern

class PracticeAds : public lantern::Component {
    LANTERN_CLASS(PracticeAds, lantern::Component)
public:
    /// The difficulty selector: a component with a `difficultDropDown` drop-down field (the
    /// menu's DropDownDifficult), or the drop-down itself; named by object, the first of either
    /// on that object.
    lantern::Ref<lantern::Component> dropDownDifficult;
    /// The notice shown during the countdown.
    lantern::Ref<lantern::GameObject> infoBeforeAds;
    /// Shows the countdown number.
    lantern::Ref<lantern::TextGraphic> timerAds;
    /// Seconds of real time between two interstitials.
    static constexpr float adInterval = 180;

    /// With the first difficulty chosen: starts a periodic cycle and asks for an interstitial
    /// at once. Otherwise nothing. Each call starts another cycle.
    void StartCoroutineAds();
    /// Stops every cycle and hides the notice.
    void StopCoroutineAds();

    /// The selector's chosen index; -1 (after an error line) when there is no selector.
    int SelectedDifficulty() const;

private:
    lantern::Routine PeriodicAds();
};
