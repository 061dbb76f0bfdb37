/*
 * Two small components that write to the engine log, each line led by the owning object's name.
 * DebugLog sends its start message and its timed ticks through the same Log method. RunCounter
 * reads a number from the preferences, raises it and saves it once, in OnCreate.
 */
#include "engine/demo/debug_components.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/app_services.h"

namespace lantern {

void DebugLog::Bind(TypeBuilder<DebugLog>& type) {
    type.Name("Lantern.DebugLog");
    type.Field("message", &DebugLog::message);
    type.Field("tickSeconds", &DebugLog::tickSeconds);
    type.Field("ticks", &DebugLog::ticks);
    type.Operation("Log", &DebugLog::Log);
    type.Operation("LogMessage", &DebugLog::LogMessage);
}

void DebugLog::Log(const std::string& text) {
    lantern::Log::Info("{0}: {1}", GetGameObject().Name(), text);
}

void DebugLog::LogMessage() {
    if (!message.empty()) Log(message);
}

void DebugLog::OnStart() {
    LogMessage();
    if (tickSeconds > 0) StartRoutine(Tick());
}

Routine DebugLog::Tick() {
    // With ticks = 3 the loop runs for n = 1, 2 and 3. The wait comes first, so "tick 1" appears
    // tickSeconds after the start.
    for (int n = 1; ticks <= 0 || n <= ticks; ++n) {
        co_await WaitSeconds(tickSeconds);
        Log("tick " + std::to_string(n));
    }
}

void RunCounter::Bind(TypeBuilder<RunCounter>& type) {
    type.Name("Lantern.RunCounter");
    type.Field("key", &RunCounter::key);
}

void RunCounter::OnCreate() {
    AppServices* services = AppServices::Of(GetWorld());
    // A world without app services leaves the run uncounted and unlogged.
    if (!services) return;
    // The count stops at the largest int rather than wrapping to a negative one.
    const int before = services->Prefs().GetInt(key);
    const int runs = before < std::numeric_limits<int>::max() ? before + 1 : before;
    services->Prefs().SetInt(key, runs);
    services->Prefs().Save();
    lantern::Log::Info("{0}: run {1}", GetGameObject().Name(), runs);
}

}  // namespace lantern
