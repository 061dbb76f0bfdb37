#pragma once
// Registers the language, dialogue and hint classes in the game's code library.

namespace Ferrowin {

/// Adds LanguageType, the translator, dialogue, pursuer phrase and hint classes and their rows
/// to the "Ferrowin.Game" code library. Safe to call again.
void RegisterGameLanguage();

}  // namespace Ferrowin
