#pragma once

namespace lantern {
/// Registers the render module's classes in the "Lantern" code library (idempotent).
void RegisterEngineRender();
}  // namespace lantern
