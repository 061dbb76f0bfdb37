/*
 * Answers a collision with at most one sound, whose volume comes from the matching row and is not
 * scaled by the hit. OnStart looks up the audio source on the component's own object; OnCollision
 * then compares the impulse's length with the bound rows, and without a source it does nothing.
 */
#include "game/audio/audio_ball.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision.h"

void AudioBallClips::Bind(lantern::TypeBuilder<AudioBallClips>& type) {
    type.Name("AudioBallClips");
    type.Field("forceCollision", &AudioBallClips::forceCollision);
    type.Field("clip", &AudioBallClips::clip);
    type.Field("volumeClip", &AudioBallClips::volumeClip);
}

void AudioBall::Bind(lantern::TypeBuilder<AudioBall>& type) {
    using lantern::Access;
    type.Name("AudioBall");
    type.Field("audioBallSource", &AudioBall::audioBallSource, Access::Private);
    type.Field("audioBallData", &AudioBall::audioBallData, Access::Private);
}

void AudioBall::OnStart() { audioBallSource = GetComponent<lantern::AudioSource>(); }

void AudioBall::OnCollision(const lantern::Collision& collision) {
    lantern::AudioSource* source = audioBallSource.Get();
    if (!source) return;
    const float strength = collision.impulse.Magnitude();
    for (const AudioBallClips& row : audioBallData) {
        // The first match ends the search, so order matters: with rows at 10 and 4, an impulse of
        // 6 plays the second, but listed as 4 and 10 the row at 10 would never play.
        if (strength >= row.forceCollision) {
            source->PlayOneShot(row.clip, row.volumeClip);
            return;
        }
    }
}
