#pragma once
// Random ambience: plays a clip picked at random, then waits a random interval of game time
// before the next. The first sound plays on the first frame.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioSource;
}

class AudioRandom : public lantern::Component {
    LANTERN_CLASS(AudioRandom, lantern::Component)
public:
    /// Shortest and longest wait between two sounds, seconds of game time (both inclusive).
    float minInterval = 1;
    float maxInterval = 5;
    /// The clips picked from, uniformly; the list must not be empty.
    std::vector<lantern::AudioClipRef> audioClips;

    void OnUpdate() override;

private:
    lantern::Ref<lantern::AudioSource> audioSource;
    float lastTime = 0;
    float nextTime = 0;
};
