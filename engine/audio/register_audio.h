#pragma once

namespace lantern {
/// Registers the audio module's classes in the "Lantern" code library (idempotent).
void RegisterEngineAudio();
}  // namespace lantern
