#pragma once
// Decoding sound files into plain samples: RIFF/WAVE (our own reader) and Ogg Vorbis (stb).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lantern {

/// Decoded sound: interleaved signed 16-bit samples, `channels` per frame.
struct PcmData {
    int channels = 0;
    int frequency = 0;                  ///< frames per second (Hz)
    std::vector<std::int16_t> samples;  ///< frames × channels values

    /// Number of frames (one sample per channel each).
    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

/// Decodes a WAV file held in memory: integer PCM of 8, 16, 24 or 32 bits or 32-bit float, in a
/// plain or "extensible" format header, 1 to 8 channels. Other chunks are skipped.
/// False with `error` filled when the bytes are not such a file or are cut short.
bool DecodeWav(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error);

/// Decodes a whole Ogg Vorbis stream held in memory. False with `error` filled on failure.
bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error);

}  // namespace lantern
