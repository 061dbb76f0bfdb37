/*
 * Turns the designer's clip fields into named playback states and moves them along with the frame
 * clock. The states are built once, on the first call that needs them, so the fields must be
 * filled by then; a later clip goes in through AddClip. Play only marks a state as playing and
 * hands the component to the world's AnimationSystem. The pose changes afterwards, when Advance
 * runs with the frame's time step and number.
 */
#include "engine/anim/animation.h"

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <cmath>

namespace lantern {

void Animation::Bind(TypeBuilder<Animation>& type) {
    type.Name("Lantern.Animation");
    type.Field("clip", &Animation::clip);
    type.Field("clips", &Animation::clips);
    type.Field("playAutomatically", &Animation::playAutomatically);
    type.Operation("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play));
    type.Operation("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

void Animation::BuildStates() {
    if (m_statesBuilt) return;
    // Set before any clip is added, because AddClip calls BuildStates itself and would otherwise
    // recurse without end.
    m_statesBuilt = true;
    auto add = [this](const AnimationClipRef& c) {
        if (c) AddClip(c, c->Name());
    };
    // The default clip goes first, so it keeps its name if a listed clip shares it; a clip given
    // in both fields still makes one state.
    add(clip);
    for (const auto& c : clips) add(c);
}

bool Animation::AddClip(AnimationClipRef added, const std::string& name) {
    BuildStates();
    if (!added) return false;
    for (const auto& s : m_states) {
        if (s->Name() == name) return false;
    }
    // Each state is its own allocation, so pointers handed out by GetState survive the growth of
    // this vector.
    m_states.push_back(std::make_unique<AnimationState>(name, std::move(added)));
    return true;
}

std::size_t Animation::GetClipCount() {
    BuildStates();
    return m_states.size();
}

AnimationState* Animation::GetState(const std::string& name) {
    BuildStates();
    for (const auto& s : m_states) {
        if (s->Name() == name) return s.get();
    }
    return nullptr;
}

AnimationClipRef Animation::GetClip(const std::string& name) {
    AnimationState* state = GetState(name);
    return state ? state->Clip() : nullptr;
}

bool Animation::Play(const std::string& name) {
    AnimationState* state = GetState(name);
    if (!state) {
        Log::Error("[Animation.Play] '{0}' has no clip named '{1}'", GetGameObject().Name(), name);
        return false;
    }
    for (const auto& s : m_states) {
        if (s.get() != state && s->m_playing) {
            s->m_playing = false;
            s->m_time = 0;
        }
    }
    // A state that already plays keeps its start frame. Renewing it would make Advance skip the
    // time step, so a caller that calls Play every frame would freeze the clip.
    if (!state->m_playing) {
        state->m_playing = true;
        state->m_startFrame = GetWorld().GetTime().FrameCount();
    }
    if (AnimationSystem* system = AnimationSystem::Of(GetWorld())) system->AddPlayer(*this);
    return true;
}

bool Animation::Play() { return clip && Play(clip->Name()); }

void Animation::Stop() {
    BuildStates();
    for (const auto& s : m_states) {
        s->m_playing = false;
        s->m_time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* state = GetState(name)) {
        state->m_playing = false;
        state->m_time = 0;
    }
}

// Does not build the states: before they exist nothing can be playing, so false is already right.
bool Animation::IsPlaying() const {
    for (const auto& s : m_states) {
        if (s->m_playing) return true;
    }
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    for (const auto& s : m_states) {
        if (s->Name() == name) return s->m_playing;
    }
    return false;
}

void Animation::Sample(const AnimationClipRef& sampled, float time) {
    if (sampled) sampled->SampleAnimation(GetGameObject(), time);
}

void Animation::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Of(GetWorld())) system->AddPlayer(*this);
    if (playAutomatically && clip) Play();
}

void Animation::Advance(float deltaTime, std::uint64_t frame) {
    for (const auto& s : m_states) {
        if (!s->m_playing) continue;
        if (s->m_startFrame != frame) s->m_time += deltaTime * s->m_speed;
        const AnimationClip& c = *s->m_clip;
        const float length = c.Length();
        if (c.Loops() && length > 0) {
            // fmod keeps the sign of the time: with length 2, a time of 2.5 becomes 0.5, while
            // -0.5 stays negative and is moved up to 1.5.
            s->m_time = std::fmod(s->m_time, length);
            if (s->m_time < 0) s->m_time += length;
            c.SampleAnimation(GetGameObject(), s->m_time);
            continue;
        }
        // At speed 0 a state never ends and holds its pose. Looping clips of length 0 also come
        // here, since fmod by 0 gives NaN; at a positive speed they end on the first pass.
        const bool ended =
            s->m_speed > 0 ? s->m_time >= length : (s->m_speed < 0 && s->m_time <= 0);
        if (ended) {
            c.SampleAnimation(GetGameObject(), s->m_speed > 0 ? length : 0.0f);
            s->m_playing = false;
            s->m_time = 0;
        } else {
            c.SampleAnimation(GetGameObject(), s->m_time);
        }
    }
}

}  // namespace lantern
