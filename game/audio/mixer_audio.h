#pragma once
// Moves exposed mixer parameters to the values of a named set, each over its own ramp, so that
// a scene event can switch the whole sound picture.
//
// A ramp moves linearly from the parameter's present value to its target over `changeSpeed`
// seconds of game time (values <= 0 count as 1; frozen at time scale 0). A ramp gives up after
// 3 s wherever it stands, so with a ramp of 5 s it gets three fifths of the way. Later calls
// do not cancel running ramps: two ramps of one parameter both write it until each ends.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace lantern {
class AudioMixer;
}

/// One parameter of a named set.
struct AudioDataGroup {
    LANTERN_STRUCT(AudioDataGroup, void)
    /// The exposed mixer parameter.
    std::string exposedParameters;
    /// Ramp duration in seconds; 0 or less counts as 1.
    float changeSpeed = 1;
    /// Target value, in the parameter's own unit (decibels for volumes).
    float valueParameters = 0;
};

/// One named set of parameter values.
struct AudioDataMixer {
    LANTERN_STRUCT(AudioDataMixer, void)
    std::string name;
    std::vector<AudioDataGroup> mixerGroup;
};

class MixerAudio : public lantern::Component {
    LANTERN_CLASS(MixerAudio, lantern::Component)
public:
    /// Longest a ramp runs, in seconds of game time.
    static constexpr float kMaximumRampTime = 3.0f;

    /// Starts ramping every parameter of every set named `name` (exact match), in order.
    /// Parameters the mixer does not expose are skipped.
    void SetAudioData(const std::string& name);

private:
    lantern::Routine Ramp(std::shared_ptr<lantern::AudioMixer> mixer, std::string parameter,
                          float start, float target, float duration);

    std::shared_ptr<lantern::AudioMixer> audioMixer;
    std::vector<AudioDataMixer> audioData;
};
