/*
 * Turns WAV and Ogg Vorbis files, or raw samples, into immutable shared clips, and connects clip
 * fields to JSON scene data. Every clip is built by Make, which checks the layout; Decode feeds it
 * from a file, and Load puts a cache and path lookup in front of Decode. FromJson goes through
 * Load, so scene fields share cached clips. Failures come back as null or false with a message in
 * error.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/clip_decoders.h"
#include "engine/core/type_registry.h"
#include "engine/data/json_file.h"

#include <cstring>
#include <map>

namespace lantern {

namespace fs = std::filesystem;

namespace {

std::map<std::string, AudioClipRef>& Cache() {
    static std::map<std::string, AudioClipRef> cache;
    return cache;
}

}  // namespace

AudioClipRef AudioClip::Create(std::string name, int channels, int frequency,
                               std::vector<std::int16_t> samples, std::string& error) {
    return Make(std::move(name), channels, frequency, std::move(samples), error);
}

// Returns a non-const clip, unlike the public functions, so that Load can still fill in the path
// before sharing it.
std::shared_ptr<AudioClip> AudioClip::Make(std::string name, int channels, int frequency,
                                           std::vector<std::int16_t> samples, std::string& error) {
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels: clips are mono or stereo";
        return nullptr;
    }
    if (frequency <= 0) {
        error = "frequency " + std::to_string(frequency) + " Hz is not positive";
        return nullptr;
    }
    // The channel check above guarantees a divisor of 1 or 2. Five stereo samples are refused; an
    // empty list passes and gives a clip of length 0.
    if (samples.size() % channels != 0) {
        error = "sample count is not a whole number of frames";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_channels = channels;
    clip->m_frequency = frequency;
    clip->m_samples = std::move(samples);
    // Frames() divides the stored samples by the stored channels, so both are assigned first:
    // 66,150 stereo samples are 33,075 frames, or 0.75 s at 44,100 Hz.
    clip->m_length = static_cast<float>(static_cast<double>(clip->Frames()) / frequency);
    return clip;
}

AudioClipRef AudioClip::LoadFile(const fs::path& file, std::string& error) {
    return Decode(file, error);
}

std::shared_ptr<AudioClip> AudioClip::Decode(const fs::path& file, std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    PcmData pcm;
    std::string why;
    // Ogg files begin with "OggS", and the size test keeps the comparison inside short files.
    // Everything else goes to the WAV decoder, which then supplies the error text.
    const bool isOgg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    if (!(isOgg ? DecodeOggVorbis(view, pcm, why) : DecodeWav(view, pcm, why))) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    auto clip =
        Make(file.stem().string(), pcm.channels, pcm.frequency, std::move(pcm.samples), why);
    if (!clip) error = file.string() + ": " + why;
    return clip;
}

AudioClipRef AudioClip::Load(const fs::path& contentRoot, const std::string& path,
                             std::string& error) {
    // Normalising works on the text alone, so "audio/./door_open" and "audio/door_open" share one
    // entry.
    const std::string key = (contentRoot / path).lexically_normal().string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    fs::path file = contentRoot / path;
    std::error_code ec;
    if (!fs::path(path).has_extension()) {
        for (const char* ext : {".wav", ".ogg"}) {
            fs::path candidate = file;
            // += extends the file name itself, where / would add a new path component.
            candidate += ext;
            if (fs::is_regular_file(candidate, ec)) {
                file = candidate;
                break;
            }
        }
    }
    if (!fs::is_regular_file(file, ec)) {
        error = "no audio clip '" + path + "' in " + contentRoot.string();
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip = Decode(file, error);
    // Failures are not cached, so a later request tries the file again.
    if (!clip) return nullptr;
    // The clip remembers the path it was asked by, so tools can write it back.
    clip->m_path = path;
    cache.emplace(key, clip);
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

// ---- field traits ----

const TypeInfo* FieldTraits<AudioClipRef>::Type() {
    static const TypeInfo* type = [] {
        // Called for its effect, ahead of the lookup whose result is dereferenced; the static
        // makes the renaming happen once.
        TypeOf<AudioClip>();
        TypeInfo* info = TypeRegistry::Instance().FindMutable(typeid(AudioClip));
        TypeRegistry::Instance().Rename(*info, "Lantern.AudioClip");
        return info;
    }();
    return type;
}

// Null clears the field, while a wrong kind of value or a failed load leaves f as it was.
bool FieldTraits<AudioClipRef>::FromJson(AudioClipRef& f, const nlohmann::json& v, LoadContext& ctx,
                                         std::string& error) {
    if (v.is_null()) {
        f.reset();
        return true;
    }
    if (!v.is_string()) {
        error = std::string("expected an audio clip path, found ") + detail::JsonKindName(v);
        return false;
    }
    AudioClipRef clip = AudioClip::Load(ctx.ContentRoot(), v.get<std::string>(), error);
    if (!clip) return false;
    f = std::move(clip);
    return true;
}

void FieldTraits<AudioClipRef>::ToJson(const AudioClipRef& f, nlohmann::json& out) {
    // Writes the path as it was requested, so one given without an extension is saved without it.
    out = f && !f->Path().empty() ? nlohmann::json(f->Path()) : nlohmann::json(nullptr);
}

}  // namespace lantern
