/*
 * Keeps a random ambience going from OnUpdate alone: once game time reaches nextTime, it plays a
 * random clip and draws the next due time. The source comes from the bound field, not from a
 * lookup on the object.
 */
#include "game/audio/audio_random.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

void AudioRandom::Bind(lantern::TypeBuilder<AudioRandom>& type) {
    using lantern::Access;
    type.Name("AudioRandom");
    type.Field("audioSource", &AudioRandom::audioSource, Access::Private);
    type.Field("minInterval", &AudioRandom::minInterval);
    type.Field("maxInterval", &AudioRandom::maxInterval);
    type.Field("lastTime", &AudioRandom::lastTime, Access::Private);
    type.Field("nextTime", &AudioRandom::nextTime, Access::Private);
    type.Field("audioClips", &AudioRandom::audioClips);
}

void AudioRandom::OnUpdate() {
    lantern::World& world = GetWorld();
    const auto now = static_cast<float>(world.GetTime().GameTime());
    if (now < nextTime) return;
    lantern::AudioSource* source = audioSource.Get();
    // Leaves nextTime as it is, so the test is repeated on the next frame.
    if (!source || audioClips.empty()) return;
    // Relies on the integer Range leaving out its upper bound: with four clips the pick must be 0
    // to 3.
    const int pick = world.GetRandom().Range(0, static_cast<int>(audioClips.size()));
    source->clip = audioClips[static_cast<std::size_t>(pick)];
    source->Play();
    lastTime = now;
    // The wait counts from the start of this sound, not its end: started at 10 s with a draw of
    // 2.5, the next is due at 12.5 s.
    nextTime = now + world.GetRandom().Range(minInterval, maxInterval);
}
