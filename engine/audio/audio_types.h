#pragma once
// The former name of register_audio.h, kept so that code written before the rename still builds.
// New code includes "engine/audio/register_audio.h" and calls lantern::RegisterEngineAudio().

#include "engine/audio/register_audio.h"

namespace lantern {
inline void RegisterAudioTypes() { RegisterEngineAudio(); }
}  // namespace lantern
