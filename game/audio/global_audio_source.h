#pragma once
// The game-wide audio source that other components reach through a static reference (the
// interaction sounds play on it as one-shots).

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioSource;
}

namespace Ferrowin::Audio {

class GlobalAudioSource : public lantern::Component {
    LANTERN_CLASS(GlobalAudioSource, lantern::Component)
public:
    /// The audio source of the latest created GlobalAudioSource's object; reads as none once
    /// that source is destroyed.
    static lantern::Ref<lantern::AudioSource> Instance;

    void OnCreate() override;
};

}  // namespace Ferrowin::Audio
