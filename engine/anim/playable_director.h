#pragma once
// PlayableDirector: the timeline player of a cut-scene. Its timeline is an animation clip whose
// tracks pose the director's object and its children; the clip's length is the duration.
// Time advances by scaled game time in the animation system's AfterUpdate (a time scale of 0
// holds it); as with clips, a play started during frame F advances from frame F+1.

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

#include <cstdint>

namespace lantern {

/// Where a director stands.
enum class PlayState { Stopped, Paused, Playing };
void LanternBindEnum(TypeBuilder<PlayState>& type);

/// What happens when the time reaches the duration.
enum class DirectorWrapMode {
    Hold,  ///< keep playing, held at the last moment
    Loop,  ///< start over
    None,  ///< stop (time back to 0; the last pose stays)
};
void LanternBindEnum(TypeBuilder<DirectorWrapMode>& type);

class PlayableDirector final : public Component {
    LANTERN_CLASS(PlayableDirector, Component)
public:
    // ---- designer fields ----
    /// The timeline; null gives a duration of 0.
    AnimationClipRef playableAsset;
    /// Play each time the director becomes enabled on an active object.
    bool playOnCreate = false;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

    // ---- playing ----
    /// Plays from the present time (resuming when paused). Raises `played` unless it already
    /// plays.
    void Play();
    /// Holds the time where it is. Raises `paused` when it was playing.
    void Pause();
    /// Continues after Pause; nothing otherwise.
    void Resume();
    /// Stops; the time returns to 0 and the pose stays. Raises `stopped` unless already stopped.
    void Stop();
    /// Poses the timeline's objects at the present time now.
    void Evaluate();

    /// Seconds into the timeline.
    double Time() const { return m_time; }
    /// Jumps to `seconds` (clamped into [0, duration]); the pose follows at the next advance
    /// or Evaluate. Setting the duration while playing with wrap None ends the play next frame.
    void SetTime(double seconds);
    /// The timeline's length in seconds.
    double Duration() const;
    PlayState State() const { return m_state; }

    Event<PlayableDirector&> played;
    Event<PlayableDirector&> paused;
    Event<PlayableDirector&> stopped;

    // ---- moments and the animation system ----
    void OnEnable() override;
    /// Advances a playing timeline by `deltaTime` seconds of game time and poses.
    void Advance(float deltaTime, std::uint64_t frame);

private:
    double m_time = 0;
    PlayState m_state = PlayState::Stopped;
    std::uint64_t m_startFrame = 0;
};

}  // namespace lantern
