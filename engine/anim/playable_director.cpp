/*
 * Runs a clip as a timeline with three states. Play sets the state and joins the animation
 * system's list, whose update then calls Advance; Advance moves the time, applies the wrap mode at
 * the end and poses through Evaluate. State and time change before an event is raised, so handlers
 * see the new values.
 */
#include "engine/anim/playable_director.h"

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void LanternBindEnum(TypeBuilder<PlayState>& type) {
    type.Name("Lantern.PlayState");
    type.Value("Stopped", PlayState::Stopped);
    type.Value("Paused", PlayState::Paused);
    type.Value("Playing", PlayState::Playing);
}

void LanternBindEnum(TypeBuilder<DirectorWrapMode>& type) {
    type.Name("Lantern.DirectorWrapMode");
    type.Value("Hold", DirectorWrapMode::Hold);
    type.Value("Loop", DirectorWrapMode::Loop);
    type.Value("None", DirectorWrapMode::None);
}

void PlayableDirector::Bind(TypeBuilder<PlayableDirector>& type) {
    type.Name("Lantern.PlayableDirector");
    type.Field("playableAsset", &PlayableDirector::playableAsset);
    type.Field("playOnCreate", &PlayableDirector::playOnCreate);
    type.Field("extrapolationMode", &PlayableDirector::extrapolationMode);
    type.Operation("Play", &PlayableDirector::Play);
    type.Operation("Pause", &PlayableDirector::Pause);
    type.Operation("Resume", &PlayableDirector::Resume);
    type.Operation("Stop", &PlayableDirector::Stop);
}

double PlayableDirector::Duration() const { return playableAsset ? playableAsset->Length() : 0.0; }

void PlayableDirector::SetTime(double seconds) {
    // NaN would pass through std::clamp unchanged, since its comparisons are false.
    if (std::isnan(seconds)) return;
    m_time = std::clamp(seconds, 0.0, Duration());
}

void PlayableDirector::Play() {
    // Joins the list before the early return, so a call while already playing still registers the
    // director.
    if (AnimationSystem* system = AnimationSystem::Of(GetWorld())) system->AddDirector(*this);
    if (m_state == PlayState::Playing) return;
    m_state = PlayState::Playing;
    m_startFrame = GetWorld().GetTime().FrameCount();
    played.Raise(*this);
}

void PlayableDirector::Pause() {
    if (m_state != PlayState::Playing) return;
    m_state = PlayState::Paused;
    paused.Raise(*this);
}

void PlayableDirector::Resume() {
    // Going through Play renews the start frame and raises `played` again.
    if (m_state == PlayState::Paused) Play();
}

void PlayableDirector::Stop() {
    if (m_state == PlayState::Stopped) return;
    m_state = PlayState::Stopped;
    m_time = 0;
    stopped.Raise(*this);
}

void PlayableDirector::Evaluate() {
    if (playableAsset) playableAsset->SampleAnimation(GetGameObject(), static_cast<float>(m_time));
}

void PlayableDirector::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Of(GetWorld())) system->AddDirector(*this);
    if (playOnCreate) Play();
}

void PlayableDirector::Advance(float deltaTime, std::uint64_t frame) {
    if (m_state != PlayState::Playing) return;
    // The update of the frame Play ran in adds nothing, so the first pose is that of the starting
    // time.
    if (m_startFrame != frame) m_time += deltaTime;
    const double duration = Duration();
    // With a duration of 0 even time 0 fails this test, so a director without a clip goes straight
    // to its wrap mode.
    if (m_time < duration) {
        Evaluate();
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            m_time = duration;
            Evaluate();
            break;
        case DirectorWrapMode::Loop:
            // Keeps the overshoot: 5.3 s on a 2.5 s clip continues at 0.3. The test avoids fmod by
            // 0, which gives NaN.
            m_time = duration > 0 ? std::fmod(m_time, duration) : 0.0;
            Evaluate();
            break;
        case DirectorWrapMode::None:
            m_time = duration;
            // The last moment is posed before Stop, which sets the time to 0 without posing.
            Evaluate();
            Stop();
            break;
    }
}

}  // namespace lantern
