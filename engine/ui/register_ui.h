#pragma once

namespace lantern {
/// Registers the UI module's classes in the "Lantern" code library (idempotent).
void RegisterEngineUi();
}  // namespace lantern
