#pragma once

namespace lantern {
/// Registers the animation module's classes in the "Lantern" code library (idempotent).
void RegisterEngineAnim();
}  // namespace lantern
