/*
 * Makes an OpenAL device follow the snapshots of voices it is given. Update matches voices to
 * device sources by id: a new id takes a source, a known one has its settings refreshed, and one
 * that is absent gives its source back. Sample buffers are shared by voices of the same clip and
 * deleted once the clip is gone. Between starts and seeks the device keeps its own playback
 * position. OpenAL calls act on the current context, so Update and the destructor first make
 * theirs current.
 */
#include "engine/audio/openal_output.h"

#include "engine/core/log.h"

#include <al.h>
#include <alc.h>

#include <algorithm>

namespace lantern {

namespace {

// Our world is left-handed (+Z forward), OpenAL's right-handed (-Z forward): flip Z.
void ToAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

// Returns null on failure, after undoing the steps already taken, and the caller then runs
// silently.
std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(const std::string& deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        Log::Info("[AudioSystem] No sound device opened{0}; audio runs silently",
                  deviceName.empty() ? std::string() : " ('" + deviceName + "')");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Info("[AudioSystem] The sound device gave no context; audio runs silently");
        return nullptr;
    }
    std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
    out->m_device = device;
    out->m_context = context;
    const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    // The fuller device name depends on an OpenAL extension; where that is absent the query gives
    // null and the basic name is used.
    if (!name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    out->m_deviceName = name ? name : "";
    // Gain falls as reference distance over distance, with the distance clamped to the source's
    // range. At the default rolloff, a minDistance of 2 heard from 8 metres gives 2/8 = 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Clears an error left by the set-up, so the next check does not blame a later call for it.
    alGetError();
    Log::Info("[AudioSystem] Sound device: {0}", out->m_deviceName);
    return out;
}

OpenAlOutput::~OpenAlOutput() {
    MakeCurrent();
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (auto& [id, voice] : m_voices) ReleaseSource(voice.source);
    m_voices.clear();
    if (!m_freeSources.empty()) {
        alDeleteSources(static_cast<ALsizei>(m_freeSources.size()), m_freeSources.data());
    }
    for (auto& [clip, buffer] : m_buffers) alDeleteBuffers(1, &buffer.buffer);
    // A context should not be current when it is destroyed, and the device can close only after
    // its contexts are gone.
    if (alcGetCurrentContext() == m_context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

void OpenAlOutput::MakeCurrent() const {
    // Several worlds (tests, tools) may each hold a device; the current context is global.
    if (alcGetCurrentContext() != m_context) alcMakeContextCurrent(m_context);
}

void OpenAlOutput::ReportErrors(const char* where) {
    // Reading the error also clears it, so this runs even when the log line is suppressed. Only
    // the first error of each output is logged, as a lasting fault would otherwise repeat every
    // frame.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR || m_reportedError) return;
    m_reportedError = true;
    const ALchar* text = alGetString(error);
    Log::Error("[AudioSystem] OpenAL error in {0}: {1}", where, text ? text : "unknown");
}

unsigned OpenAlOutput::BufferFor(const AudioClipRef& clip) {
    auto it = m_buffers.find(clip.get());
    if (it != m_buffers.end()) {
        // The cache is keyed by address, which alone does not prove it is the same clip; the weak
        // reference does.
        if (it->second.clip.lock() == clip) return it->second.buffer;
        // The address was reused by a new clip: the old buffer's clip is gone.
        alDeleteBuffers(1, &it->second.buffer);
        m_buffers.erase(it);
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip->Samples().data(),
                 static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)),
                 clip->Frequency());
    ReportErrors("alBufferData");
    m_buffers[clip.get()] = Buffer{clip, buffer};
    return buffer;
}

unsigned OpenAlOutput::TakeSource() {
    if (!m_freeSources.empty()) {
        const unsigned s = m_freeSources.back();
        m_freeSources.pop_back();
        return s;
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!m_reportedSourceLimit) {
            m_reportedSourceLimit = true;
            Log::Info("[AudioSystem] The sound device has no more voices; extra sounds are silent");
        }
        // Zero is not a valid source name in OpenAL, so it can stand for none left.
        return 0;
    }
    return source;
}

void OpenAlOutput::ReleaseSource(unsigned source) {
    // The stop must come first: OpenAL rejects a change of buffer on a playing or paused source.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    m_freeSources.push_back(source);
}

void OpenAlOutput::Apply(unsigned source, const VoiceFrame& f, bool started) {
    // OpenAL rejects negative gains, so they are raised to silence.
    alSourcef(source, AL_GAIN, std::max(0.0f, f.gain));
    // A pitch of 0 is held by the model; OpenAL needs a positive rate.
    alSourcef(source, AL_PITCH, std::max(0.0001f, f.pitch));
    alSourcei(source, AL_LOOPING, f.loop ? AL_TRUE : AL_FALSE);
    // A relative source at position zero sits on the listener, so a voice that is not spatial
    // sounds the same wherever the listener goes.
    alSourcei(source, AL_SOURCE_RELATIVE, f.spatial ? AL_FALSE : AL_TRUE);
    ALfloat position[3] = {0, 0, 0};
    if (f.spatial) ToAl(f.position, position);
    alSourcefv(source, AL_POSITION, position);
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.0f, f.minDistance));
    alSourcef(source, AL_MAX_DISTANCE, std::max(0.0f, f.maxDistance));
    // Writing the offset on every frame would keep pulling the device back to the model's time and
    // be heard as jumps.
    if (started || f.seek) alSourcef(source, AL_SEC_OFFSET, f.time);

    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (f.sounding) {
        // A voice the device finished ahead of the model stays finished.
        if (state == AL_INITIAL || state == AL_PAUSED || (f.seek && state == AL_STOPPED)) {
            alSourcePlay(source);
        }
    } else if (state == AL_PLAYING) {
        alSourcePause(source);
    }
}

void OpenAlOutput::Update(const ListenerFrame& listener, const std::vector<VoiceFrame>& voices) {
    MakeCurrent();
    ALfloat position[3];
    ToAl(listener.position, position);
    ALfloat orientation[6];
    ToAl(listener.forward, orientation);
    ToAl(listener.up, orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);

    for (auto& [id, voice] : m_voices) voice.seen = false;
    for (const VoiceFrame& f : voices) {
        auto it = m_voices.find(f.id);
        const bool started = it == m_voices.end();
        if (started) {
            const unsigned source = TakeSource();
            // The voice is not recorded, so the next Update counts it as new again and asks for a
            // source once more, using the time the voice has reached by then.
            if (source == 0) continue;
            alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(f.clip)));
            // The entry holds the clip itself, which keeps its buffer from expiring while the
            // voice exists.
            it = m_voices.emplace(f.id, Voice{source, f.clip, false}).first;
        }
        it->second.seen = true;
        Apply(it->second.source, f, started);
    }
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        if (it->second.seen) {
            ++it;
        } else {
            // Reached by voices that ended, were stopped, or belong to a source now disabled.
            ReleaseSource(it->second.source);
            it = m_voices.erase(it);
        }
    }
    // Buffers of clips that nothing holds any more (no voice uses them: voices keep theirs).
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        // Runs after the release loop, so a clip held only by a voice just dropped expires here in
        // the same Update, with its buffer already detached.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = m_buffers.erase(it);
        } else {
            ++it;
        }
    }
    ReportErrors("Update");
}

}  // namespace lantern
