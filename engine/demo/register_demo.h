#pragma once

namespace lantern {

/// Registers the demo and test-scene components (engine/demo) in the "Lantern" code library.
void RegisterEngineDemo();

}  // namespace lantern
