/*
 * Turns a collision into a surface sound by looking up the other object's tag in the bound rows.
 * OnStart stores the source that OnCollision later loads with the chosen row's clip and volume.
 * The tag alone selects the row; the speed only decides whether that row is heard.
 */
#include "game/audio/audio_collision.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision.h"

void AudioClips::Bind(lantern::TypeBuilder<AudioClips>& type) {
    type.Name("AudioClips");
    type.Field("tagSurface", &AudioClips::tagSurface);
    type.Field("clip", &AudioClips::clip);
    type.Field("volumeClip", &AudioClips::volumeClip);
}

void AudioCollision::Bind(lantern::TypeBuilder<AudioCollision>& type) {
    using lantern::Access;
    type.Name("AudioCollision");
    type.Field("forceCollision", &AudioCollision::forceCollision, Access::Private);
    type.Field("audioSource", &AudioCollision::audioSource, Access::Private);
    type.Field("audioData", &AudioCollision::audioData, Access::Private);
}

void AudioCollision::OnStart() { audioSource = GetComponent<lantern::AudioSource>(); }

void AudioCollision::OnCollision(const lantern::Collision& collision) {
    lantern::AudioSource* source = audioSource.Get();
    if (!source) return;
    // A collision without a game object counts as an empty tag, which only a row with an empty
    // tagSurface matches.
    const std::string tag = collision.gameObject ? collision.gameObject->Tag() : std::string();
    const float speed = collision.relativeVelocity.Magnitude();
    for (const AudioClips& row : audioData) {
        // An empty tagSurface accepts any tag, so such a row belongs last: rows after it are not
        // reached.
        if (row.tagSurface != tag && !row.tagSurface.empty()) continue;
        if (speed > forceCollision) {
            source->clip = row.clip;
            source->volume = row.volumeClip;
            source->Play();
        }
        // Ends the search even when the hit was too slow, so a gentle hit on a listed surface does
        // not fall through to a later row.
        return;
    }
}
