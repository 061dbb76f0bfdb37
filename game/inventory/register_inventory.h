#pragma once
// Registers the inventory classes in the game's code library.

namespace Ferrowin {

/// Adds the item, inventory, bar, message line, use buttons, trigger and trajectory classes and
/// their rows to the "Ferrowin.Game" code library. Safe to call again.
void RegisterGameInventory();

}  // namespace Ferrowin
