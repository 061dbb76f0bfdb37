#pragma once
// Registers the service registry and file access classes in the game's code library.

namespace Ferrowin {

/// The game's code library, opened after the engine's "Lantern" library.
inline constexpr const char* kGameLibrary = "Ferrowin.Game";

/// Adds IService, the bootstrapper and its configuration rows, and the file managers to the
/// "Ferrowin.Game" code library. Safe to call again.
void RegisterGameServices();

}  // namespace Ferrowin
