#pragma once
// Registers the advertising classes in the game's code library.

namespace Ferrowin {

/// Adds the ad manager, the cross-promotion panel, the ad networks and the ad triggers to the
/// "Ferrowin.Game" code library. Safe to call again.
void RegisterGameAds();

}  // namespace Ferrowin
