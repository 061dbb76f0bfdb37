#pragma once
// The three music tracks (menu, calm ambient, chase suspense), each on its own audio source,
// and their fixed fades. Every track's full level is 0.2 of the source's volume; the player's
// music setting is applied through the mixer, apart from this.
//
// A fade is a timed routine with a fixed start and end volume, a ramp length R and a run length
// L >= R, counting game time (frozen at time scale 0): it sets the start volume at once, moves
// linearly to the end volume over R, holds it until L, then sets the end volume and does its
// final action. The start volume is fixed, not the source's present volume. No fade starts
// playback.
//
//   fade                 source    volume     R     L     at the end
//   ambient fade-in      ambient   0 → 0.2    2 s   3 s   -
//   ambient fade-out     ambient   0.2 → 0    1 s   1 s   - (the source plays on, silent)
//   suspense fade-out    suspense  0.2 → 0    2 s   3 s   stops the source
//   menu fade-in         menu      0 → 0.2    2 s   2 s   -
//   menu fade-out        menu      0.2 → 0    2 s   2 s   - (the source plays on, silent)

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioSource;
}

class MusicManager : public lantern::Component {
    LANTERN_CLASS(MusicManager, lantern::Component)
public:
    /// The level every track plays at, on the source's 0..1 volume scale.
    static constexpr float kMusicLevel = 0.2f;

    /// Ambient track at full level, playing.
    void StartAmbinetMusic();
    /// Stops a running ambient fade-out and starts the ambient fade-in.
    void FadeInAmbinetMusic();
    /// Stops a running ambient fade-in and starts the ambient fade-out.
    void FadeOutAmbinetMusic();
    /// Stops every fade; suspense at full level playing from its start, ambient silent.
    void StartSuspenseMusic();
    /// Starts the suspense fade-out (the source stops at its end).
    void FadeOutSuspenseMusic();
    /// Starts the menu fade-out.
    void FadeOutMenuMusic();
    /// Menu track silent, then the menu fade-in.
    void FadeInMenuMusic();

private:
    struct Fade {
        float start;
        float end;
        float ramp;  ///< R, seconds
        float run;   ///< L, seconds
        bool stopAtEnd;
    };
    lantern::RoutineId StartFade(const lantern::Ref<lantern::AudioSource>& source, const Fade& fade,
                                 const char* operation, const char* field);
    lantern::Routine FadeRoutine(lantern::Ref<lantern::AudioSource> source, Fade fade);
    lantern::AudioSource* Source(const lantern::Ref<lantern::AudioSource>& source,
                                 const char* operation, const char* field) const;

    lantern::Ref<lantern::AudioSource> menuMusicSource;
    lantern::Ref<lantern::AudioSource> ambientMusicSource;
    lantern::Ref<lantern::AudioSource> suspenseMusicSource;

    lantern::RoutineId m_ambientFadeIn = 0;
    lantern::RoutineId m_ambientFadeOut = 0;
};
