#pragma once

namespace lantern {
/// Registers the input module's scene-visible types (keys, game-pad axes, cursor lock modes)
/// in the "Lantern" code library (idempotent).
void RegisterEngineInput();
}  // namespace lantern
