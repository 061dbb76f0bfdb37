#pragma once
// Registers the menu and screen-utility classes in the game's code library.

namespace Ferrowin {

/// Adds the menu classes and their rows to the "Ferrowin.Game" code library. Safe to call again.
void RegisterGameUi();

}  // namespace Ferrowin
