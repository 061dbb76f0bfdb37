#pragma once
// Impact sounds by the surface hit: the first row whose tag is the other object's tag, or
// empty, plays when the hit is faster than the threshold.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioSource;
}

/// One surface sound: `tagSurface` is the other object's tag, or empty for any surface.
struct AudioClips {
    LANTERN_STRUCT(AudioClips, void)
    std::string tagSurface;
    lantern::AudioClipRef clip;
    float volumeClip = 1;
};

class AudioCollision : public lantern::Component {
    LANTERN_CLASS(AudioCollision, lantern::Component)
public:
    void OnStart() override;
    /// Plays the matching row when the relative speed exceeds `forceCollision` (m/s), cutting
    /// off what the source played.
    void OnCollision(const lantern::Collision& collision) override;

private:
    float forceCollision = 0;
    lantern::Ref<lantern::AudioSource> audioSource;
    std::vector<AudioClips> audioData;
};
