#pragma once
// The OpenAL side of the audio system (internal to engine/audio): one device and context, a
// buffer per clip, an OpenAL source per sounding voice. It is told each frame what every voice
// should be doing and follows; it never decides playback itself.

#include "engine/audio/audio_clip.h"
#include "engine/math/vector3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace lantern {

/// What one voice should be doing this frame.
struct VoiceFrame {
    std::uint64_t id = 0;
    AudioClipRef clip;
    float time = 0;        ///< seconds into the clip
    bool seek = false;     ///< jump to `time` (new voices always start at `time`)
    bool sounding = true;  ///< false while paused (by the source or globally)
    bool loop = false;
    float gain = 1;
    float pitch = 1;
    bool spatial = false;
    Vector3 position;  ///< world position, for spatial voices
    float minDistance = 1;
    float maxDistance = 500;
};

/// Where the listener stands this frame (world space).
struct ListenerFrame {
    Vector3 position;
    Vector3 forward = Vector3::Forward();
    Vector3 up = Vector3::Up();
};

class OpenAlOutput {
public:
    /// Opens `deviceName` (empty: the default device); null when no device opens.
    static std::unique_ptr<OpenAlOutput> Open(const std::string& deviceName);
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    const std::string& DeviceName() const { return m_deviceName; }

    /// Makes the device play exactly `voices` (others stop) as the listener hears them.
    void Update(const ListenerFrame& listener, const std::vector<VoiceFrame>& voices);

private:
    struct Voice {
        unsigned source = 0;
        AudioClipRef clip;  // keeps the buffer's clip alive while the source uses it
        bool seen = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    OpenAlOutput() = default;
    void MakeCurrent() const;
    unsigned BufferFor(const AudioClipRef& clip);
    unsigned TakeSource();
    void ReleaseSource(unsigned source);
    void Apply(unsigned source, const VoiceFrame& frame, bool started);
    void ReportErrors(const char* where);

    ALCdevice_struct* m_device = nullptr;
    ALCcontext_struct* m_context = nullptr;
    std::string m_deviceName;
    std::map<std::uint64_t, Voice> m_voices;
    std::map<const AudioClip*, Buffer> m_buffers;
    std::vector<unsigned> m_freeSources;
    bool m_reportedError = false;
    bool m_reportedSourceLimit = false;
};

}  // namespace lantern
