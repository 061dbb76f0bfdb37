#pragma once
// Impact sounds of a thrown or falling object, chosen by the strength of the hit.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioSource;
}

/// One impact sound: played for hits with an impulse of at least `forceCollision` (N·s).
struct AudioBallClips {
    LANTERN_STRUCT(AudioBallClips, void)
    float forceCollision = 0;
    lantern::AudioClipRef clip;
    float volumeClip = 1;
};

/// On each collision, plays the first row (list them hardest first) whose threshold the
/// impulse's length reaches, as a one-shot on its own object's audio source.
class AudioBall : public lantern::Component {
    LANTERN_CLASS(AudioBall, lantern::Component)
public:
    void OnStart() override;
    void OnCollision(const lantern::Collision& collision) override;

private:
    lantern::Ref<lantern::AudioSource> audioBallSource;
    std::vector<AudioBallClips> audioBallData;
};
