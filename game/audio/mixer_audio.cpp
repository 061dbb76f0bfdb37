/*
 * Switches mixer parameters to a named set of values over time. SetAudioData finds the sets with
 * that name, reads where each parameter stands and starts one Ramp routine for it. The routines
 * then run independently of one another and of the call, writing to the mixer once a frame until
 * they arrive or run out of time.
 */
#include "game/audio/mixer_audio.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

void AudioDataGroup::Bind(lantern::TypeBuilder<AudioDataGroup>& type) {
    type.Name("AudioDataGroup");
    type.Field("exposedParameters", &AudioDataGroup::exposedParameters);
    type.Field("changeSpeed", &AudioDataGroup::changeSpeed);
    type.Field("valueParameters", &AudioDataGroup::valueParameters);
}

void AudioDataMixer::Bind(lantern::TypeBuilder<AudioDataMixer>& type) {
    type.Name("AudioDataMixer");
    type.Field("name", &AudioDataMixer::name);
    type.Field("mixerGroup", &AudioDataMixer::mixerGroup);
}

void MixerAudio::Bind(lantern::TypeBuilder<MixerAudio>& type) {
    type.Name("MixerAudio");
    type.Field("audioMixer", &MixerAudio::audioMixer, lantern::Access::Private);
    type.Field("audioData", &MixerAudio::audioData, lantern::Access::Private);
    type.Operation("SetAudioData", &MixerAudio::SetAudioData);
}

void MixerAudio::SetAudioData(const std::string& name) {
    if (!audioMixer) {
        lantern::Log::Error("[MixerAudio.SetAudioData] '{0}' has no audioMixer",
                            GetGameObject().Name());
        return;
    }
    for (const AudioDataMixer& set : audioData) {
        if (set.name != name) continue;
        for (const AudioDataGroup& parameter : set.mixerGroup) {
            float present = 0;
            // Get both tells whether the mixer knows the parameter and fetches the ramp's start,
            // so a call made during another ramp starts from wherever that one has got to.
            if (!audioMixer->Get(parameter.exposedParameters, present)) continue;
            // Keeps the division in Ramp away from zero and the rate from being negative.
            const float duration = parameter.changeSpeed > 0 ? parameter.changeSpeed : 1.0f;
            StartRoutine(Ramp(audioMixer, parameter.exposedParameters, present,
                              parameter.valueParameters, duration));
        }
    }
}

// The mixer and the name are taken by value because the routine goes on after SetAudioData has
// returned; the shared pointer keeps the mixer alive until the ramp ends.
lantern::Routine MixerAudio::Ramp(std::shared_ptr<lantern::AudioMixer> mixer, std::string parameter,
                                  float start, float target, float duration) {
    const lantern::Time& time = GetWorld().GetTime();
    // From -20 to 0 over 5 s the rate is 4 per second, so the time limit ends that ramp near -8.
    const float rate = std::fabs(start - target) / duration;
    float current = start;
    float elapsed = 0;
    // A parameter already at its target is not written at all. MoveTowards does not pass the
    // target, so the loop cannot swing around it.
    while (!lantern::Mathf::Approximately(current, target)) {
        const float dt = time.DeltaTime();
        current = lantern::Mathf::MoveTowards(current, target, dt * rate);
        mixer->Set(parameter, current);
        elapsed += dt;
        // Tested after Set, so the last step still reaches the mixer.
        if (elapsed >= kMaximumRampTime) co_return;
        co_await lantern::NextFrame{};
    }
}
