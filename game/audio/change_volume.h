#pragma once
// Ramps one audio source's volume between a low and a high level, at a fixed rate, whenever a
// scene event asks for the other level.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioSource;
}

class ChangeVolume : public lantern::Component {
    LANTERN_CLASS(ChangeVolume, lantern::Component)
public:
    /// The level the source is heading for.
    enum class State { Min = 0, Max = 1 };

    /// Set at the first frame: Min if the source starts exactly at MinVolume, else Max.
    State VolumeState = State::Min;

    /// Head for MaxVolume.
    void SetMax();
    /// Head for MinVolume.
    void SetMin();
    /// Head for the other level.
    void Change();

    void OnStart() override;
    void OnUpdate() override;

private:
    lantern::Ref<lantern::AudioSource> Audio;
    float MinVolume = 0;
    float MaxVolume = 0;
    /// Seconds for a full ramp from MinVolume to MaxVolume.
    float TimeToChange = 0.2f;
    /// Volume change per second of game time, set at the first frame.
    float Step = 0;
};

void LanternBindEnum(lantern::TypeBuilder<ChangeVolume::State>& type);
