#pragma once
// The pursuer's footsteps, chosen by the tag of the ground under it.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioSource;
}

/// The step clips of one surface tag.
struct StepsAudioData {
    LANTERN_STRUCT(StepsAudioData, void)
    std::string tagSurface;
    std::vector<lantern::AudioClipRef> footstepSounds;
};

/// Every physics step a ray straight down (no length limit, every layer) reads the tag of the
/// ground into `currentSurface` (a miss keeps the last one). `PlayFootstepSound` is bound in
/// the scene to the footfalls of the walk and run clips; it plays one random clip of the
/// surface's row (the first row when the tag has none, or before the first hit) as a one-shot.
class AIFootsteps : public lantern::Component {
    LANTERN_CLASS(AIFootsteps, lantern::Component)
public:
    void OnFixedUpdate() override;
    void PlayFootstepSound();

    const std::string& CurrentSurface() const { return currentSurface; }

private:
    lantern::Ref<lantern::AudioSource> footStepsSource;
    std::vector<StepsAudioData> footSteps;
    std::string currentSurface;
};
