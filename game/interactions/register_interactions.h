#pragma once
// Registers the interaction classes in the game's code library.

namespace Ferrowin {

/// Adds the interactables, picking, highlight and reaction classes and their rows to the
/// "Ferrowin.Game" code library. Safe to call again.
void RegisterGameInteractions();

}  // namespace Ferrowin
