#pragma once
// Registers the autoplay note classes in the game's code library.

namespace Ferrowin {

/// Adds the autoplay note classes to the "Ferrowin.Game" code library. Safe to call again.
void RegisterGameAutoplay();

}  // namespace Ferrowin
