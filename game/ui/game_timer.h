#pragma once
// The play-time clock: counts game time while running (so it stops while the game is paused)
// and shows it as hours:minutes:seconds.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class StyledText;
}

class GameTimer : public lantern::Component {
    LANTERN_CLASS(GameTimer, lantern::Component)
public:
    void StartTimer();
    void PauseTimer();
    /// Stops and redraws the label.
    void StopTime();
    /// Back to 0 and redraws the label; running or not stays as it was.
    void ResetTimer();

    /// "HH:MM:SS" of whole seconds (hours grow past two digits as needed).
    static std::string Format(float seconds);
    float ElapsedSeconds() const { return time; }
    bool IsRunning() const { return isRunning; }

    void OnUpdate() override;

private:
    void UpdateTimerText();

    float time = 0;
    bool isRunning = false;
    lantern::Ref<lantern::StyledText> timerText;
};
