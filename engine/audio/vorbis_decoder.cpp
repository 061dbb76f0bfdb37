/*
 * Decodes a whole Ogg Vorbis stream held in memory into interleaved 16-bit samples, leaving `out`
 * untouched when it fails.
 */
#include "engine/audio/clip_decoders.h"

#include <cstdlib>
#include <limits>

// The implementation lives in Debian's libstb; this only declares it.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace lantern {

bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error) {
    // stb_vorbis takes the length as an int, so a larger size would be cut by the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "file too large";
        return false;
    }
    int channels = 0;
    int frequency = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &channels, &frequency, &decoded);
    if (frames < 0 || channels <= 0 || frequency <= 0) {
        std::free(decoded);
        error = "not a readable Ogg Vorbis stream";
        return false;
    }
    out.channels = channels;
    out.frequency = frequency;
    // `frames` counts samples per channel, so 1000 stereo frames give 2000 values.
    out.samples.assign(decoded, decoded + static_cast<std::size_t>(frames) * channels);
    std::free(decoded);
    return true;
}

}  // namespace lantern
