/*
 * Drives playback once per frame for the sources and listeners that registered themselves.
 * EndFrame drops references to destroyed components, advances the voices, hands the device a
 * snapshot of them and then clears the seek marks. Gains are worked out afresh for each snapshot
 * from the mixer, which is loaded when a source first needs it. A null output means silence, and
 * the rest of the frame runs the same.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/openal_output.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"

#include <algorithm>

namespace lantern {

AudioSystem::AudioSystem(World& world, AudioSettings settings) : m_world(world) {
    if (settings.openDevice) {
        m_output = OpenAlOutput::Open(settings.deviceName);
    } else {
        Log::Info("[AudioSystem] Silent output: no sound device asked for");
    }
}

// Defined here because unique_ptr needs the complete OpenAlOutput to delete it, and the header
// only declares that class.
AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Of(const World& world) { return world.GetSystem<AudioSystem>(); }

std::string AudioSystem::DeviceName() const { return m_output ? m_output->DeviceName() : ""; }

void AudioSystem::SetMixer(std::shared_ptr<AudioMixer> mixer) {
    m_mixer = std::move(mixer);
    // Set for a null mixer too, so a failed load or an explicit null is final and Mixer() does not
    // try again every frame.
    m_mixerChosen = true;
    // A group missing from the old mixer may exist in the new one, so reports start over.
    m_reportedGroups.clear();
    if (m_mixer) {
        for (const auto& problem : m_mixer->Problems()) Log::Error(problem);
    }
}

AudioMixer* AudioSystem::Mixer() {
    if (!m_mixerChosen) {
        // Without Resources yet, look again at the next need.
        if (Resources* resources = Resources::Of(m_world)) {
            std::string error;
            auto mixer = resources->LoadAsset<AudioMixer>(kMixerPath, error);
            if (!mixer) Log::Error("[AudioSystem] No mixer: {0}", error);
            SetMixer(std::move(mixer));
        }
    }
    return m_mixer.get();
}

void AudioSystem::AddSource(AudioSource& source) {
    for (const auto& s : m_sources) {
        // Sources register on enable and again on each play; a second entry would advance the same
        // voices twice in a frame.
        if (s.Get() == &source) return;
    }
    m_sources.emplace_back(&source);
}

void AudioSystem::AddListener(AudioListener& listener) {
    for (const auto& l : m_listeners) {
        if (l.Get() == &listener) return;
    }
    m_listeners.emplace_back(&listener);
}

float AudioSystem::GroupGain(const AudioSource& source) {
    if (source.outputGroup.empty()) return 1.0f;
    const AudioMixer* mixer = Mixer();
    if (auto gain = mixer ? mixer->GroupGain(source.outputGroup) : std::nullopt) return *gain;
    // insert tells whether the name is new, so a missing group is logged once per mixer and not on
    // every frame.
    if (m_reportedGroups.insert(source.outputGroup).second) {
        Log::Error(
            "[AudioSystem] No mixer group '{0}' (source on '{1}'); it plays at its own volume",
            source.outputGroup, source.GetGameObject().Name());
    }
    return 1.0f;
}

void AudioSystem::EndFrame(World& world) {
    // This must come first: the loops below and SyncOutput use the references without testing them
    // for null.
    std::erase_if(m_sources, [](const Ref<AudioSource>& s) { return !s; });
    std::erase_if(m_listeners, [](const Ref<AudioListener>& l) { return !l; });

    const Time& time = world.GetTime();
    if (!m_paused) {
        for (const auto& ref : m_sources) {
            AudioSource* s = ref.Get();
            if (s->IsActiveAndEnabled()) s->Advance(time.UnscaledDeltaTime(), time.FrameCount());
        }
    }
    if (m_output) SyncOutput();
    // Done after SyncOutput has copied the marks, and also without a device, so no seek outlives
    // its frame.
    for (const auto& ref : m_sources) ref->ClearSeeks();
}

void AudioSystem::SyncOutput() {
    ListenerFrame listener;
    // The list is in order of registration, so the first active entry wins. If none is found, the
    // defaults of ListenerFrame stand.
    for (const auto& ref : m_listeners) {
        if (ref->IsActiveAndEnabled()) {
            const Transform& t = ref->GetTransform();
            listener.position = t.Position();
            listener.forward = t.Forward();
            listener.up = t.Up();
            break;
        }
    }

    std::vector<VoiceFrame> voices;
    for (const auto& ref : m_sources) {
        const AudioSource& s = *ref;
        // Voices left out of the snapshot lose their device source in Update.
        if (s.Voices().empty() || !s.IsActiveAndEnabled()) continue;
        const float gain = GroupGain(s) * s.volume;
        const bool spatial = s.spatialBlend >= 0.5f;
        const Vector3 position = spatial ? s.GetTransform().Position() : Vector3::Zero();
        for (const AudioVoice& v : s.Voices()) {
            if (v.clip->Frames() == 0) continue;
            VoiceFrame f;
            f.id = v.id;
            f.clip = v.clip;
            f.time = v.time;
            f.seek = v.seek;
            // Paused voices are still sent, marked as not sounding, so the output keeps their
            // sources and their place in the clip.
            f.sounding = !s.IsPaused() && !m_paused;
            f.loop = !v.oneShot && s.loop;
            // Group gain 0.5, source volume 0.8 and one-shot scale 0.5 give 0.2.
            f.gain = gain * v.volumeScale;
            f.pitch = s.pitch;
            f.spatial = spatial;
            f.position = position;
            f.minDistance = s.minDistance;
            f.maxDistance = s.maxDistance;
            voices.push_back(std::move(f));
        }
    }
    m_output->Update(listener, voices);
}

}  // namespace lantern
