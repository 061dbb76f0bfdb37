#pragma once
// Audio sources: components that play clips at their object's position.
//
// The model is the truth: playback time advances in the audio system's EndFrame by the frame's
// unscaled (real) duration times the pitch, whether or not a sound device is open. A time scale
// of 0 does not hold audio; Pause and the global pause (AudioSystem::SetPaused) do. A voice
// started or resumed during frame F counts time from frame F+1, so a clip of length L played
// in some frame ends once the following frames add up to L.

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lantern {

/// One sounding clip of a source: the main clip or a one-shot.
struct AudioVoice {
    std::uint64_t id = 0;  ///< new for each start; the output follows voices by id
    AudioClipRef clip;
    float time = 0;         ///< seconds into the clip
    float volumeScale = 1;  ///< one-shots: the scale given to PlayOneShot
    bool oneShot = false;
    bool seek = false;             ///< time was set from outside: the output jumps there
    std::uint64_t startFrame = 0;  ///< frame of the start or resume; time counts from the next
};

class AudioSource final : public Component {
    LANTERN_CLASS(AudioSource, Component)
public:
    // ---- designer fields ----
    /// The clip Play plays; null plays nothing.
    AudioClipRef clip;
    /// Linear gain, 0 (silent) to 1 (as recorded).
    float volume = 1;
    /// Playback rate: 1 as recorded, 2 an octave up and twice as fast; 0 or less holds still.
    float pitch = 1;
    /// Play repeats the clip until stopped.
    bool loop = false;
    /// Play the clip each time the source becomes enabled on an active object (music and
    /// ambience that start with the scene). Off by default, so scene files name the few that do.
    bool playOnCreate = false;
    /// 0: heard the same wherever the listener is; 1: positioned at the object and attenuated
    /// with distance. The output positions the source when the blend is 0.5 or more.
    float spatialBlend = 0;
    /// Distances (metres) for 3D sources: full volume within minDistance, attenuation (inverse
    /// distance) stops beyond maxDistance.
    float minDistance = 1;
    float maxDistance = 500;
    /// The mixer group it plays through ("Music", "Effects", "Voice" or another group of the
    /// mixer); empty bypasses the mixer.
    std::string outputGroup;

    // ---- playback ----
    /// Plays `clip` from its start (restarting it if it plays or is paused) and un-pauses the
    /// source. One-shots already sounding go on. Nothing (one information line) on a disabled
    /// source or an inactive object.
    void Play();
    /// Stops the clip and every one-shot; the playback time returns to 0.
    void Stop();
    /// Holds every voice where it is; Time() keeps its value.
    void Pause();
    /// Resumes after Pause; nothing if not paused.
    void UnPause();
    /// Plays `oneShot` once at volume × volumeScale, overlapping whatever the source plays; it
    /// does not change `clip` or the playback time. A null clip plays nothing.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    /// True while any voice (the clip or a one-shot) sounds and the source is not paused. The
    /// global pause does not change it.
    bool IsPlaying() const;
    /// True after Pause until UnPause, Play or Stop.
    bool IsPaused() const { return m_paused; }
    /// Seconds into the clip (0 when stopped or ended).
    float Time() const;
    /// Jumps the playing or paused clip to `seconds` (clamped into the clip); nothing when stopped.
    void SetTime(float seconds);

    // ---- moments ----
    void OnEnable() override;
    void OnDisable() override;

    // ---- for the audio system ----
    /// Advances every voice not started in `frame` by `seconds` of real time; ends voices that
    /// reach their clip's end (the clip wraps when looping).
    void Advance(float seconds, std::uint64_t frame);
    /// The voices sounding or paused, the clip's first.
    const std::vector<AudioVoice>& Voices() const { return m_voices; }
    /// Clears the seek marks once the output has jumped.
    void ClearSeeks();

private:
    AudioVoice* MainVoice();
    const AudioVoice* MainVoice() const;
    AudioVoice NewVoice(AudioClipRef voiceClip, bool isOneShot);
    bool CanPlay(const char* operation) const;
    void RegisterWithSystem();

    std::vector<AudioVoice> m_voices;
    bool m_paused = false;
};

}  // namespace lantern
