/*
 * Tracks which AimingEvents objects exist and which one is current. Construction and destruction
 * keep the list of live objects up to date, and destroying the current one resets it to null, so
 * Current does not return a destroyed object.
 */
#include "game/player/aiming_events.h"

#include <algorithm>
#include <vector>

namespace Ferrowin::PlayerControls {

namespace {
AimingEvents* g_current = nullptr;
std::vector<const AimingEvents*>& LiveSources() {
    static std::vector<const AimingEvents*> live;
    return live;
}
}  // namespace

AimingEvents::AimingEvents() { LiveSources().push_back(this); }

AimingEvents::~AimingEvents() {
    auto& live = LiveSources();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (g_current == this) g_current = nullptr;
}

AimingEvents* AimingEvents::Current() { return g_current; }
void AimingEvents::SetCurrent(AimingEvents* source) { g_current = source; }

// Compares addresses without reading through the pointer, so it can be asked about an object
// already destroyed; null gives false.
bool AimingEvents::IsLive(const AimingEvents* source) {
    const auto& live = LiveSources();
    return source && std::find(live.begin(), live.end(), source) != live.end();
}

}  // namespace Ferrowin::PlayerControls
