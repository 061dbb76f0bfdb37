/*
 * Keeps the list of voices a source is playing: at most one main voice, held at the front,
 * followed by its one-shots. Play and PlayOneShot add voices and register the source with the
 * audio system, which then calls Advance each frame to age them and drop those that end. The
 * system reads the list to drive the device, then calls ClearSeeks. A single pause flag holds all
 * voices together.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {
// One counter serves every source, so ids do not collide between sources. The first id is 1, which
// leaves the default 0 of AudioVoice unissued.
std::uint64_t NextVoiceId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

void AudioSource::Bind(TypeBuilder<AudioSource>& type) {
    type.Name("Lantern.AudioSource");
    type.Field("clip", &AudioSource::clip);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("loop", &AudioSource::loop);
    type.Field("playOnCreate", &AudioSource::playOnCreate);
    type.Field("spatialBlend", &AudioSource::spatialBlend);
    type.Field("minDistance", &AudioSource::minDistance);
    type.Field("maxDistance", &AudioSource::maxDistance);
    type.Field("outputGroup", &AudioSource::outputGroup);
    type.Operation("Play", &AudioSource::Play);
    type.Operation("Stop", &AudioSource::Stop);
    type.Operation("Pause", &AudioSource::Pause);
    type.Operation("UnPause", &AudioSource::UnPause);
}

AudioVoice* AudioSource::MainVoice() {
    for (auto& v : m_voices) {
        if (!v.oneShot) return &v;
    }
    return nullptr;
}

const AudioVoice* AudioSource::MainVoice() const {
    return const_cast<AudioSource*>(this)->MainVoice();
}

AudioVoice AudioSource::NewVoice(AudioClipRef voiceClip, bool isOneShot) {
    AudioVoice v;
    v.id = NextVoiceId();
    v.clip = std::move(voiceClip);
    v.oneShot = isOneShot;
    v.startFrame = GetWorld().GetTime().FrameCount();
    return v;
}

bool AudioSource::CanPlay(const char* operation) const {
    if (IsActiveAndEnabled()) return true;
    Log::Info("[AudioSource.{0}] '{1}' cannot play: the source is disabled or its object inactive",
              operation, GetGameObject().Name());
    return false;
}

void AudioSource::RegisterWithSystem() {
    if (AudioSystem* system = AudioSystem::Of(GetWorld())) system->AddSource(*this);
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    // The replacement gets a new id, so the output treats a restart as a new voice and does not
    // carry on with the old one. With a null clip, the old main voice still ends here.
    std::erase_if(m_voices, [](const AudioVoice& v) { return !v.oneShot; });
    m_paused = false;
    if (clip) m_voices.insert(m_voices.begin(), NewVoice(clip, false));
    RegisterWithSystem();
}

void AudioSource::Stop() {
    m_voices.clear();
    m_paused = false;
}

void AudioSource::Pause() {
    // With no voices the flag stays clear; otherwise a one-shot started later would be held until
    // UnPause.
    if (!m_voices.empty()) m_paused = true;
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    const std::uint64_t frame = GetWorld().GetTime().FrameCount();
    // Stamping the present frame makes Advance skip it: resumed in frame 20, a voice gains time
    // from frame 21.
    for (auto& v : m_voices) v.startFrame = frame;
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot")) return;
    AudioVoice v = NewVoice(oneShot, true);
    v.volumeScale = volumeScale;
    m_voices.push_back(std::move(v));
    RegisterWithSystem();
}

bool AudioSource::IsPlaying() const { return !m_paused && !m_voices.empty(); }

float AudioSource::Time() const {
    const AudioVoice* main = MainVoice();
    return main ? main->time : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    AudioVoice* main = MainVoice();
    if (!main || std::isnan(seconds)) return;
    const float length = main->clip->Length();
    // The upper limit is the largest float below the length, because Advance ends or wraps a voice
    // whose time reaches the length. For a 2 second clip, SetTime(5) lands just under 2.
    main->time = length > 0 ? std::clamp(seconds, 0.0f, std::nextafter(length, 0.0f)) : 0.0f;
    main->seek = true;
}

void AudioSource::OnEnable() {
    RegisterWithSystem();
    if (playOnCreate && clip) Play();
}

// The voices are dropped, not held, so enabling the source again resumes nothing; playOnCreate
// starts the clip afresh.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(float seconds, std::uint64_t frame) {
    if (m_paused) return;
    const float rate = pitch > 0 ? pitch : 0.0f;
    std::erase_if(m_voices, [&](AudioVoice& v) {
        if (v.startFrame == frame) return false;
        const float length = v.clip->Length();
        v.time += seconds * rate;
        if (v.time < length) return false;
        if (!v.oneShot && loop && length > 0) {
            // The remainder keeps the overshoot, so a loop does not drift: with length 2, a time
            // of 2.2 becomes 0.2. The length test above keeps a zero divisor out.
            v.time = std::fmod(v.time, length);
            return false;
        }
        return true;
    });
}

void AudioSource::ClearSeeks() {
    for (auto& v : m_voices) v.seek = false;
}

}  // namespace lantern
