/*
 * Starts, silences and fades the music tracks on request from scene events. The fade operations
 * describe their fade as a Fade value and hand it to StartFade, which checks the source and starts
 * FadeRoutine to write the volume frame by frame. Two fades on one source would both write its
 * volume, so the ambient pair keep their routine ids to stop each other, and StartSuspenseMusic
 * stops all routines before it sets any level.
 */
#include "game/audio/music_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace {
constexpr float kLevel = MusicManager::kMusicLevel;
}

void MusicManager::Bind(lantern::TypeBuilder<MusicManager>& type) {
    using lantern::Access;
    type.Name("MusicManager");
    type.Field("menuMusicSource", &MusicManager::menuMusicSource, Access::Private);
    type.Field("ambientMusicSource", &MusicManager::ambientMusicSource, Access::Private);
    type.Field("suspenseMusicSource", &MusicManager::suspenseMusicSource, Access::Private);
    type.Operation("StartAmbinetMusic", &MusicManager::StartAmbinetMusic);
    type.Operation("FadeInAmbinetMusic", &MusicManager::FadeInAmbinetMusic);
    type.Operation("FadeOutAmbinetMusic", &MusicManager::FadeOutAmbinetMusic);
    type.Operation("StartSuspenseMusic", &MusicManager::StartSuspenseMusic);
    type.Operation("FadeOutSuspenseMusic", &MusicManager::FadeOutSuspenseMusic);
    type.Operation("FadeOutMenuMusic", &MusicManager::FadeOutMenuMusic);
    type.Operation("FadeInMenuMusic", &MusicManager::FadeInMenuMusic);
}

// Resolves a reference and, when it is empty, logs the operation and field by name, so callers
// only need to test for null.
lantern::AudioSource* MusicManager::Source(const lantern::Ref<lantern::AudioSource>& source,
                                           const char* operation, const char* field) const {
    lantern::AudioSource* s = source.Get();
    if (!s)
        lantern::Log::Error("[MusicManager.{0}] '{1}' has no {2}", operation,
                            GetGameObject().Name(), field);
    return s;
}

void MusicManager::StartAmbinetMusic() {
    if (lantern::AudioSource* ambient =
            Source(ambientMusicSource, "StartAmbinetMusic", "ambientMusicSource")) {
        ambient->volume = kLevel;
        ambient->Play();
    }
}

void MusicManager::FadeInAmbinetMusic() {
    // The opposite fade must end first, or both would write the ambient volume on the same frames.
    // The id is still 0 if no fade-out has been started.
    StopRoutine(m_ambientFadeOut);
    m_ambientFadeIn = StartFade(ambientMusicSource, {0, kLevel, 2, 3, false}, "FadeInAmbinetMusic",
                                "ambientMusicSource");
}

void MusicManager::FadeOutAmbinetMusic() {
    StopRoutine(m_ambientFadeIn);
    m_ambientFadeOut = StartFade(ambientMusicSource, {kLevel, 0, 1, 1, false},
                                 "FadeOutAmbinetMusic", "ambientMusicSource");
}

void MusicManager::StartSuspenseMusic() {
    // Comes before the levels are set: a running suspense fade-out would otherwise lower the track
    // again and stop it, and an ambient fade-in would bring the ambient back. Menu fades end here
    // too, at whatever volume they have reached.
    StopAllRoutines();
    lantern::AudioSource* suspense =
        Source(suspenseMusicSource, "StartSuspenseMusic", "suspenseMusicSource");
    if (!suspense) return;
    suspense->volume = kLevel;
    lantern::AudioSource* ambient =
        Source(ambientMusicSource, "StartSuspenseMusic", "ambientMusicSource");
    if (!ambient) return;
    // Silenced, not stopped: an ambient track that is playing runs on unheard, so
    // FadeInAmbinetMusic can bring it back without a call to Play.
    ambient->volume = 0;
    suspense->Play();
}

void MusicManager::FadeOutSuspenseMusic() {
    // The one fade that stops its source, so hearing the track again takes the Play in
    // StartSuspenseMusic. Its id is not kept; StopAllRoutines is what ends it early.
    StartFade(suspenseMusicSource, {kLevel, 0, 2, 3, true}, "FadeOutSuspenseMusic",
              "suspenseMusicSource");
}

void MusicManager::FadeOutMenuMusic() {
    StartFade(menuMusicSource, {kLevel, 0, 2, 2, false}, "FadeOutMenuMusic", "menuMusicSource");
}

void MusicManager::FadeInMenuMusic() {
    lantern::AudioSource* menu = Source(menuMusicSource, "FadeInMenuMusic", "menuMusicSource");
    if (!menu) return;
    // Silences the track within this call, whenever the routine makes its first write.
    menu->volume = 0;
    StartFade(menuMusicSource, {0, kLevel, 2, 2, false}, "FadeInMenuMusic", "menuMusicSource");
}

lantern::RoutineId MusicManager::StartFade(const lantern::Ref<lantern::AudioSource>& source,
                                           const Fade& fade, const char* operation,
                                           const char* field) {
    // Source has already logged the missing reference; 0 is also the value the id fields start
    // with.
    if (!Source(source, operation, field)) return 0;
    return StartRoutine(FadeRoutine(source, fade));
}

// Both parameters are copies, since the routine outlives the call and the Fade passed to StartFade
// is a temporary.
lantern::Routine MusicManager::FadeRoutine(lantern::Ref<lantern::AudioSource> source, Fade fade) {
    const lantern::Time& time = GetWorld().GetTime();
    float t = 0;
    do {
        // Resolved again after each wait, because the source may be destroyed between two frames;
        // the fade then simply ends.
        lantern::AudioSource* s = source.Get();
        if (!s) co_return;
        // Going from 0 to 0.2 with a ramp of 2 s, t = 0.5 gives 0.05. From t = 2 on, Clamp01 holds
        // the factor at 1, so the end volume stays until the run is over.
        s->volume = fade.start + (fade.end - fade.start) * lantern::Mathf::Clamp01(t / fade.ramp);
        // This frame's game time: the call's own frame first, then each frame resumed in.
        t += time.DeltaTime();
        co_await lantern::NextFrame{};
    } while (t < fade.run);
    // The loop can finish short of the end volume: for 0.2 to 0 in 1 s with frames of 0.3 s, the
    // last write is at t = 0.9 and leaves 0.02. This sets the exact value.
    if (lantern::AudioSource* s = source.Get()) {
        s->volume = fade.end;
        if (fade.stopAtEnd) s->Stop();
    }
}
