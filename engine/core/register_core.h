#pragma once

namespace lantern {
/// Registers the core's classes in the "Lantern" code library (idempotent).
void RegisterEngineCore();
}  // namespace lantern
