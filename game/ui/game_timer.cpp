/*
 * Adds up scaled frame time while the running flag is set and writes the total to a text label.
 * Pausing keeps the total, so a later StartTimer goes on from it; ResetTimer alone clears it.
 */
#include "game/ui/game_timer.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/ui/styled_text.h"

void GameTimer::Bind(lantern::TypeBuilder<GameTimer>& type) {
    using lantern::Access;
    type.Name("GameTimer");
    type.Field("time", &GameTimer::time, Access::Private);
    type.Field("isRunning", &GameTimer::isRunning, Access::Private);
    type.Field("timerText", &GameTimer::timerText, Access::Private);
    type.Operation("StartTimer", &GameTimer::StartTimer);
    type.Operation("PauseTimer", &GameTimer::PauseTimer);
    type.Operation("StopTime", &GameTimer::StopTime);
    type.Operation("ResetTimer", &GameTimer::ResetTimer);
}

// For 3725.9 s there are 62 whole minutes, so 1 hour and 2 minutes, and the remainder of 5.9 s is
// cut to 5: "01:02:05".
std::string GameTimer::Format(float seconds) {
    const long long totalMinutes = static_cast<long long>(std::floor(seconds / 60.0f));
    const long long hours = totalMinutes / 60;
    const long long minutes = totalMinutes - hours * 60;
    const long long wholeSeconds = static_cast<long long>(std::floor(std::fmod(seconds, 60.0f)));
    return fmt::format("{0:02}:{1:02}:{2:02}", hours, minutes, wholeSeconds);
}

void GameTimer::StartTimer() { isRunning = true; }

void GameTimer::PauseTimer() { isRunning = false; }

void GameTimer::StopTime() {
    isRunning = false;
    UpdateTimerText();
}

void GameTimer::ResetTimer() {
    time = 0;
    // OnUpdate redraws only while running, so without this call a stopped clock would go on
    // showing the old time.
    UpdateTimerText();
}

void GameTimer::OnUpdate() {
    if (!isRunning) return;
    time += GetWorld().GetTime().DeltaTime();
    UpdateTimerText();
}

void GameTimer::UpdateTimerText() {
    if (lantern::StyledText* label = timerText.Get()) label->text = Format(time);
}
