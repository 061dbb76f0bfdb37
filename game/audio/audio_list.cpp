/*
 * Plays one entry of a bound list by its index, with one source serving all rows. OnStart finds
 * that source on the component's own object, so PlayAudio is silent until then unless the bound
 * field already refers to one.
 */
#include "game/audio/audio_list.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

void AudioData::Bind(lantern::TypeBuilder<AudioData>& type) {
    type.Name("AudioData");
    type.Field("clip", &AudioData::clip);
    type.Field("volume", &AudioData::volume);
}

void AudioList::Bind(lantern::TypeBuilder<AudioList>& type) {
    using lantern::Access;
    type.Name("AudioList");
    type.Field("audioSource", &AudioList::audioSource, Access::Private);
    type.Field("audioData", &AudioList::audioData, Access::Private);
    type.Operation("PlayAudio", &AudioList::PlayAudio);
}

void AudioList::OnStart() { audioSource = GetComponent<lantern::AudioSource>(); }

void AudioList::PlayAudio(int index) {
    // The size is cast to int to keep the comparison signed: with three rows, 0 to 2 pass, while
    // -1 and 3 return here.
    if (index < 0 || index >= static_cast<int>(audioData.size())) return;
    lantern::AudioSource* source = audioSource.Get();
    if (!source) return;
    const AudioData& row = audioData[static_cast<std::size_t>(index)];
    source->clip = row.clip;
    source->volume = row.volume;
    source->Play();
}
