#pragma once
// Registers the music, mixer and sound-effect classes in the game's code library.

namespace Ferrowin {

/// Adds the audio classes of the game and their rows to the "Ferrowin.Game" code library.
/// Safe to call again.
void RegisterGameAudio();

}  // namespace Ferrowin
