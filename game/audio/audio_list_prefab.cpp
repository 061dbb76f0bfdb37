/*
 * Plays a list entry by giving it an object of its own. PlayAudio checks the index, resolves the
 * template, copies it into the world and loads the chosen row into the copy's audio source. No
 * reference to the copy is kept, so a sound cannot be stopped or changed from here once it has
 * started.
 */
#include "game/audio/audio_list_prefab.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

void AudioListPrefabData::Bind(lantern::TypeBuilder<AudioListPrefabData>& type) {
    type.Name("AudioListPrefabData");
    type.Field("clip", &AudioListPrefabData::clip);
    type.Field("volume", &AudioListPrefabData::volume);
}

void AudioListPrefab::Bind(lantern::TypeBuilder<AudioListPrefab>& type) {
    using lantern::Access;
    type.Name("AudioListPrefab");
    type.Field("audioPrefab", &AudioListPrefab::audioPrefab, Access::Private);
    type.Field("audioData", &AudioListPrefab::audioData, Access::Private);
    type.Operation("PlayAudio", &AudioListPrefab::PlayAudio);
}

void AudioListPrefab::PlayAudio(int index) {
    // Checked before anything is copied, so a wrong index adds no object to the world.
    if (index < 0 || index >= static_cast<int>(audioData.size())) return;
    const lantern::GameObject* original = audioPrefab.Get();
    if (!original) {
        lantern::Log::Error("[AudioListPrefab.PlayAudio] '{0}' has no audioPrefab",
                            GetGameObject().Name());
        return;
    }
    // Each call makes a new copy, so sounds started shortly after one another overlap instead of
    // cutting each other off.
    lantern::GameObject& copy = GetWorld().Instantiate(*original);
    lantern::AudioSource* source = copy.GetComponent<lantern::AudioSource>();
    if (!source) {
        lantern::Log::Error("[AudioListPrefab.PlayAudio] Template '{0}' has no audio source",
                            audioPrefab.path);
        return;
    }
    const AudioListPrefabData& row = audioData[static_cast<std::size_t>(index)];
    // Clip and volume replace what the copy took from the template; the template itself keeps its
    // own values.
    source->clip = row.clip;
    source->volume = row.volume;
    source->Play();
}
