#pragma once
// Registers the saving classes in the game's code library.

namespace Ferrowin {

/// Adds the saveable values, the save system and the saveable components to the
/// "Ferrowin.Game" code library (after the services). Safe to call again.
void RegisterGameSaving();

}  // namespace Ferrowin
