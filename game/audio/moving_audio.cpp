/*
 * Ties a looping or long sound to the movement of its object. OnStart records the source, its
 * volume and the starting position; OnUpdate measures how far the object moved since the last
 * frame and either starts the sound or fades it. The fade works on the source's own volume, which
 * is why the initial one is remembered.
 */
#include "game/audio/moving_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

void MovingAudio::Bind(lantern::TypeBuilder<MovingAudio>& type) {
    using lantern::Access;
    type.Name("MovingAudio");
    type.Field("audioSource", &MovingAudio::audioSource, Access::Private);
    type.Field("lastPosition", &MovingAudio::lastPosition, Access::Private);
    type.Field("initialVolume", &MovingAudio::initialVolume, Access::Private);
}

void MovingAudio::OnStart() {
    audioSource = GetComponent<lantern::AudioSource>();
    // Without this the first update would measure the distance from the default position and could
    // take it for movement.
    lastPosition = GetTransform().Position();
    if (const lantern::AudioSource* source = audioSource.Get()) initialVolume = source->volume;
}

void MovingAudio::OnUpdate() {
    const lantern::Vector3 position = GetTransform().Position();
    lantern::AudioSource* source = audioSource.Get();
    if (source) {
        if (lantern::Vector3::Distance(position, lastPosition) > kMovingDistance) {
            if (!source->IsPlaying()) {
                source->Play();
                source->volume = initialVolume;
            }
        } else if (source->IsPlaying()) {
            // Lowers the volume by 1 per second, so a source that started at 0.5 falls silent in
            // half a second.
            source->volume -= GetWorld().GetTime().DeltaTime();
            if (source->volume <= 0) {
                source->Stop();
                // Restored only after Stop, so the full volume is not heard at the end of the
                // fade.
                source->volume = initialVolume;
            }
        }
    }
    // Stored on each frame, moving or not, so a drift of 0.004 units a frame does not add up to
    // movement.
    lastPosition = position;
}
