#include "engine/audio/register_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"

namespace lantern {

void RegisterEngineAudio() {
    auto& registry = TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Lantern");
    registry.AddToLibrary(lib, *FieldTraits<AudioClipRef>::Type());
    registry.AddToLibrary(lib, TypeOf<AudioSource>());
    registry.AddToLibrary(lib, TypeOf<AudioListener>());
    registry.AddToLibrary(lib, TypeOf<AudioMixerGroup>());
    registry.AddToLibrary(lib, TypeOf<AudioMixerParameter>());
    registry.AddToLibrary(lib, TypeOf<AudioMixer>());
}

}  // namespace lantern
