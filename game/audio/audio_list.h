#pragma once
// Sounds picked from a list by inspector events, played on its own object's audio source.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioSource;
}

/// One sound of the list.
struct AudioData {
    LANTERN_STRUCT(AudioData, void)
    lantern::AudioClipRef clip;
    float volume = 1;
};

class AudioList : public lantern::Component {
    LANTERN_CLASS(AudioList, lantern::Component)
public:
    /// Plays row `index` on the source, restarting it; nothing for an index outside the rows.
    void PlayAudio(int index);

    void OnStart() override;

private:
    lantern::Ref<lantern::AudioSource> audioSource;
    std::vector<AudioData> audioData;
};
