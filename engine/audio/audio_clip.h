#pragma once
// Audio clips: decoded sounds (WAV or Ogg Vorbis files of the content folder, or samples made in
// code), shared and immutable. Designer fields hold them as AudioClipRef, written in scene files
// as a path relative to content/ ("audio/door_open" or "audio/door_open.ogg"); each file is
// decoded once per run.

#include "engine/core/field_traits.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lantern {

class AudioClip;

/// A designer field holding a clip; null means "no clip".
using AudioClipRef = std::shared_ptr<const AudioClip>;

/// A decoded sound: interleaved signed 16-bit samples, mono or stereo.
class AudioClip {
public:
    /// A clip made in code from interleaved samples (`channels` 1 or 2, `frequency` in Hz > 0).
    /// Null, with `error` filled, for another layout.
    static AudioClipRef Create(std::string name, int channels, int frequency,
                               std::vector<std::int16_t> samples, std::string& error);

    /// Decodes a WAV or Ogg Vorbis file (told apart by content). Null with `error` filled when
    /// the file cannot be read or decoded, or has more than two channels. Not cached.
    static AudioClipRef LoadFile(const std::filesystem::path& file, std::string& error);

    /// A clip of the content folder by path relative to `contentRoot`, with or without its
    /// extension (without: ".wav", then ".ogg" is tried). Each file is decoded once and kept for
    /// the rest of the run. Null with `error` filled on failure.
    static AudioClipRef Load(const std::filesystem::path& contentRoot, const std::string& path,
                             std::string& error);
    /// Forgets every clip loaded by Load (clips still held stay valid).
    static void ClearCache();

    /// The file's stem ("door_open"), or the name given to Create.
    const std::string& Name() const { return m_name; }
    /// The content path it was loaded by, as written; empty for clips made in code.
    const std::string& Path() const { return m_path; }
    /// 1 (mono) or 2 (stereo, left first).
    int Channels() const { return m_channels; }
    /// Frames per second (Hz).
    int Frequency() const { return m_frequency; }
    /// Number of frames (one sample per channel each).
    std::size_t Frames() const { return m_samples.size() / m_channels; }
    /// Duration in seconds.
    float Length() const { return m_length; }
    /// The interleaved samples.
    const std::vector<std::int16_t>& Samples() const { return m_samples; }

private:
    AudioClip() = default;
    static std::shared_ptr<AudioClip> Make(std::string name, int channels, int frequency,
                                           std::vector<std::int16_t> samples, std::string& error);
    static std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, std::string& error);
    std::string m_name;
    std::string m_path;
    int m_channels = 1;
    int m_frequency = 1;
    float m_length = 0;
    std::vector<std::int16_t> m_samples;
};

/// Clip fields in designer data: a content path, or null.
template <>
struct FieldTraits<AudioClipRef> {
    static constexpr FieldShape kShape = FieldShape::Reference;
    static const TypeInfo* Type();
    static bool FromJson(AudioClipRef& f, const nlohmann::json& v, LoadContext& ctx,
                         std::string& error);
    static void Copy(AudioClipRef& dst, const AudioClipRef& src, CloneContext&) { dst = src; }
    /// The content path, or null (also for clips made in code).
    static void ToJson(const AudioClipRef& f, nlohmann::json& out);
    static void* Deref(AudioClipRef& f) { return const_cast<AudioClip*>(f.get()); }
};

}  // namespace lantern
