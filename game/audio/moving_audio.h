#pragma once
// The rolling or sliding sound of a moving object: it plays while the object moves more than
// 0.01 units a frame, and fades out (a full volume of 1 in one second of game time) and stops
// once it rests. The threshold is per frame, so the speed that counts depends on the frame
// rate (0.6 units per second at 60 frames per second).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace lantern {
class AudioSource;
}

class MovingAudio : public lantern::Component {
    LANTERN_CLASS(MovingAudio, lantern::Component)
public:
    /// World units per frame above which the object counts as moving.
    static constexpr float kMovingDistance = 0.01f;

    void OnStart() override;
    void OnUpdate() override;

private:
    lantern::Ref<lantern::AudioSource> audioSource;
    lantern::Vector3 lastPosition;
    float initialVolume = 1;
};
