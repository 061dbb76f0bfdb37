#pragma once
// Registers the scene scripting classes in the game's code library and their content checks.

#include <vector>

namespace lantern {
class TypeInfo;
}

namespace Ferrowin {

/// The scripting component classes (rows excluded), in registration order.
std::vector<const lantern::TypeInfo*> ScriptingComponentTypes();

/// Adds the scripting components and their rows to the "Ferrowin.Game" code library. Safe to
/// call again.
void RegisterGameScripting();

/// Registers the scripting checks with `stillhouse content check` (safe to call again).
void RegisterScriptingContentChecks();

}  // namespace Ferrowin
