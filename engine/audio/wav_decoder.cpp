/*
 * Turns a RIFF/WAVE file in memory into interleaved 16-bit samples. DecodeWav walks the chunks in
 * file order, keeps the layout from the format chunk, and on reaching the data chunk checks that
 * layout and converts each sample through ConvertSample. The format chunk must therefore come
 * before the data chunk, and whatever follows the data is not read. `out` is written only after
 * every check has passed.
 */
#include "engine/audio/clip_decoders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lantern {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Scales by 32767 on both sides, so 1.0 gives 32767 and -1.0 gives -32767. Louder values are
// clamped first, because they would not fit 16 bits.
std::int16_t FromFloat(float v) {
    // NaN is the one value unequal to itself; it would pass through the clamp and has no defined
    // rounding.
    if (!(v == v)) return 0;  // NaN
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

/// One sample of `bytesPerSample` bytes (little-endian) as a 16-bit value.
std::int16_t ConvertSample(const std::uint8_t* p, int bytesPerSample, bool isFloat) {
    if (isFloat) {
        float f;
        std::uint32_t bits = U32(p);
        std::memcpy(&f, &bits, sizeof f);
        return FromFloat(f);
    }
    switch (bytesPerSample) {
        case 1:
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
        case 2:
            return static_cast<std::int16_t>(U16(p));
        case 3:
            return static_cast<std::int16_t>(U16(p + 1));  // the top 16 of 24 bits
        default:
            return static_cast<std::int16_t>(U16(p + 2));  // the top 16 of 32 bits
    }
}

}  // namespace

bool DecodeWav(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error) {
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }

    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t frequency = 0;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = data + pos;
        const std::uint32_t chunkSize = U32(chunk + 4);
        const std::size_t body = pos + 8;
        // The loop condition keeps `body` within `size`, so this subtraction cannot wrap, whereas
        // adding `chunkSize` to `body` could where size_t is 32 bits.
        if (chunkSize > size - body) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                    "' runs past the end of the file";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) {
                error = "format chunk too short";
                return false;
            }
            const std::uint8_t* f = data + body;
            format = U16(f);
            channels = U16(f + 2);
            frequency = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (format == kFormatExtensible) {
                if (chunkSize < 40) {
                    error = "extensible format chunk too short";
                    return false;
                }
                // From here on an extensible file is handled like a plain PCM or float one.
                format = U16(f + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return false;
            }
            const bool isFloat = format == kFormatFloat;
            if (format != kFormatPcm && !(isFloat && bits == 32)) {
                error = "unsupported sample format " + std::to_string(format) + " with " +
                        std::to_string(bits) + " bits";
                return false;
            }
            if (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
                error = "unsupported sample size of " + std::to_string(bits) + " bits";
                return false;
            }
            if (channels < 1 || channels > 8 || frequency == 0) {
                error = "unsupported layout: " + std::to_string(channels) + " channels at " +
                        std::to_string(frequency) + " Hz";
                return false;
            }
            const int bytesPerSample = bits / 8;
            // The conversion loop steps by `bytesPerSample` with no gaps, so a padded block would
            // shift every later sample. 16-bit stereo needs 2 * 2 = 4. Passing this check also
            // means `blockAlign` is not zero in the division below.
            if (blockAlign != channels * bytesPerSample) {
                error = "block size " + std::to_string(blockAlign) + " does not match " +
                        std::to_string(channels) + " channels of " + std::to_string(bits) + " bits";
                return false;
            }
            // An incomplete last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
            const std::size_t frames = chunkSize / blockAlign;
            out.channels = channels;
            out.frequency = static_cast<int>(frequency);
            out.samples.resize(frames * channels);
            const std::uint8_t* s = data + body;
            for (std::size_t i = 0; i < out.samples.size(); ++i, s += bytesPerSample) {
                out.samples[i] = ConvertSample(s, bytesPerSample, isFloat);
            }
            return true;
        }
        // The pad byte is not counted in the chunk's size: after a body of 5 bytes the next header
        // starts 6 bytes on.
        pos = body + chunkSize + (chunkSize & 1u);  // chunks are padded to an even size
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

}  // namespace lantern
