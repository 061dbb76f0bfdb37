#pragma once
// The former name of register_audio.h, kept so that code written before the rename still builds.
// New code includes "game/audio/register_audio.h" and calls Ferrowin::RegisterGameAudio().

#include "game/audio/register_audio.h"

namespace Ferrowin {
inline void RegisterAudioTypes() { RegisterGameAudio(); }
}  // namespace Ferrowin
