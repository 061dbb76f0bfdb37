#pragma once

namespace lantern {
/// Registers every engine class in the "Lantern" code library, in module order.
void RegisterEngine();
}  // namespace lantern
