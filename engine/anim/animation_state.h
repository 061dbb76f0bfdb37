#pragma once
// The playback state of one clip of an Animation player: speed, time, whether it plays.

#include "engine/anim/animation_clip.h"

#include <cstdint>
#include <string>

namespace lantern {

class AnimationState {
public:
    AnimationState(std::string name, AnimationClipRef clip)
        : m_name(std::move(name)), m_clip(std::move(clip)) {}

    /// The name Play knows it by.
    const std::string& Name() const { return m_name; }
    const AnimationClipRef& Clip() const { return m_clip; }
    /// The clip's length in seconds.
    float Length() const { return m_clip->Length(); }

    /// Playback rate: 1 as authored, 10 ten times faster, -1 backwards. Default 1.
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    /// Seconds into the clip. Returns to 0 when a non-looping play reaches either end or on
    /// Stop; setting it poses nothing until the state plays or is sampled.
    float Time() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds; }
    /// Time as a fraction of the length (0 for a clip of length 0).
    float NormalizedTime() const { return Length() > 0 ? m_time / Length() : 0.0f; }
    void SetNormalizedTime(float fraction) { m_time = fraction * Length(); }

    /// Whether the player is playing this clip.
    bool IsPlaying() const { return m_playing; }

private:
    friend class Animation;
    std::string m_name;
    AnimationClipRef m_clip;
    float m_speed = 1;
    float m_time = 0;
    bool m_playing = false;
    std::uint64_t m_startFrame = 0;  // frame Play started it in; time counts from the next
};

}  // namespace lantern
