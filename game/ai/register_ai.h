#pragma once
// Registers the pursuer's classes and its part of `stillhouse content check`.

namespace Ferrowin {

/// Adds the pursuer classes and their rows to the "Ferrowin.Game" code library. Safe to call
/// again.
void RegisterGameAi();

/// Adds the pursuer checks to `stillhouse content check`: a state machine without waypoints or
/// spawn points, with an unset or off-mesh one, without a player, an agent or its partner
/// components; speed sets missing one of the five difficulty names; a difficulty name asked for
/// that no set holds; a noise emitter without a point. Safe to call again.
void RegisterAIContentChecks();

}  // namespace Ferrowin
