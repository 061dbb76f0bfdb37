#include "engine/audio/register_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"

namespace lantern {

void RegisterEngineAudio() {
    auto& registry = TypeRegistry::Instance();
    // The clip class under the name its references give it.
    registry.AddToLibrary(registry.OpenLibrary("Lantern"), *FieldTraits<AudioClipRef>::Type());
    registry.AddTypes<AudioSource, AudioListener, AudioMixerGroup, AudioMixerParameter, AudioMixer>(
        "Lantern");
}

}  // namespace lantern
