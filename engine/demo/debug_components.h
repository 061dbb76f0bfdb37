#pragma once
// Small components for trying the engine out in a scene: a logger with a ticking routine and a
// counter of runs kept in the preferences.

#include "engine/core/component.h"

#include <string>

namespace lantern {

/// Logs `message` at its first frame; with `tickSeconds` > 0 also logs "<name>: tick N" from a
/// timed routine every that many seconds of game time, `ticks` times (0: forever).
class DebugLog final : public Component {
    LANTERN_CLASS(DebugLog, Component)
public:
    std::string message;
    float tickSeconds = 0;
    int ticks = 0;

    /// Logs a text as "<object name>: <text>".
    void Log(const std::string& text);
    /// Logs `message`.
    void LogMessage();

    void OnStart() override;

private:
    Routine Tick();
};

/// Counts the runs of the game in the preferences key `key` and logs "run N".
class RunCounter final : public Component {
    LANTERN_CLASS(RunCounter, Component)
public:
    std::string key = "runs";
    void OnCreate() override;
};

}  // namespace lantern
