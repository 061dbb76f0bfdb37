#pragma once

namespace lantern {
/// Registers the physics module's classes in the "Lantern" code library (idempotent).
void RegisterEnginePhysics();
}  // namespace lantern
