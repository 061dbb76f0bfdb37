#pragma once

namespace lantern {
/// Registers the navigation module's classes in the "Lantern" code library (idempotent).
void RegisterNavTypes();
}  // namespace lantern
