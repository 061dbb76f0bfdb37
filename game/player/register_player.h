#pragma once
// Registers the player's classes in the game's code library.

namespace Ferrowin {

/// Adds the player classes (motor, camera look, cursor, input facade, touch controls, ladder)
/// and their rows to the "Ferrowin.Game" code library. Safe to call again.
void RegisterGamePlayer();

}  // namespace Ferrowin
