#pragma once

namespace lantern {
/// Registers the navigation module's classes in the "Lantern" code library (idempotent).
void RegisterEngineNav();
}  // namespace lantern
