/*
 * Stores its own object's audio source in one static reference at creation, so that callers can
 * use it without finding the component; a later creation overwrites it.
 */
#include "game/audio/global_audio_source.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace Ferrowin::Audio {

lantern::Ref<lantern::AudioSource> GlobalAudioSource::Instance;

void GlobalAudioSource::Bind(lantern::TypeBuilder<GlobalAudioSource>& type) {
    type.Name("Ferrowin.Audio.GlobalAudioSource");
}

void GlobalAudioSource::OnCreate() { Instance = GetComponent<lantern::AudioSource>(); }

}  // namespace Ferrowin::Audio
