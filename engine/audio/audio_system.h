#pragma once
// The audio system: advances every source's playback at the end of each frame and makes the
// sound device follow. Install one per world:
//     world.AddSystem(std::make_unique<AudioSystem>(world));
// Output goes through OpenAL Soft when a device opens. When none does (no sound card, a
// headless run, or AudioSettings::openDevice false) the model runs the same and stays silent.
// On a machine without a sound card OpenAL's default device fails to open; its "null" back-end
// must be chosen before the process's first OpenAL call (ALSOFT_DRIVERS=null).

#include "engine/audio/audio_mixer.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lantern {

class AudioListener;
class AudioSource;
class OpenAlOutput;
class World;

/// How the audio system opens its output.
struct AudioSettings {
    /// False runs silently without asking OpenAL for a device at all.
    bool openDevice = true;
    /// The OpenAL device to open ("No Output", "Wave File Writer", ...); empty: the default.
    std::string deviceName;

    /// No device: the model runs silently (headless runs).
    static AudioSettings Silent() {
        AudioSettings s;
        s.openDevice = false;
        return s;
    }
    /// The named device.
    static AudioSettings Device(std::string name) {
        AudioSettings s;
        s.deviceName = std::move(name);
        return s;
    }
};

class AudioSystem final : public System {
public:
    /// The content path of the mixer used when none is set.
    static constexpr const char* kMixerPath = "audio_mixer";

    /// Opens the output as `settings` ask (one information line either way).
    explicit AudioSystem(World& world, AudioSettings settings = {});
    ~AudioSystem() override;

    /// The audio system of a world, or null.
    static AudioSystem* Of(const World& world);

    /// Whether a sound device is open.
    bool HasDevice() const { return m_output != nullptr; }
    /// The open device's name; empty when silent.
    std::string DeviceName() const;

    /// The global pause: no source advances or sounds while it is set (time scale aside).
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }

    /// The mixer sources play through: the one set, else the content's "audio_mixer" asset
    /// through the world's Resources (loaded at first need, shared with designer fields that
    /// name it); null when there is neither.
    AudioMixer* Mixer();
    /// Uses `mixer` (null: none) from now on; its data problems are logged once.
    void SetMixer(std::shared_ptr<AudioMixer> mixer);

    /// Sources and listeners announce themselves when enabled and when they play.
    void AddSource(AudioSource& source);
    void AddListener(AudioListener& listener);

    /// Advances every enabled source by the frame's unscaled time, then syncs the device.
    void EndFrame(World& world) override;

private:
    float GroupGain(const AudioSource& source);
    void SyncOutput();

    World& m_world;
    std::unique_ptr<OpenAlOutput> m_output;
    std::vector<Ref<AudioSource>> m_sources;
    std::vector<Ref<AudioListener>> m_listeners;
    std::shared_ptr<AudioMixer> m_mixer;
    bool m_mixerChosen = false;
    std::set<std::string, std::less<>> m_reportedGroups;
    bool m_paused = false;
};

}  // namespace lantern
