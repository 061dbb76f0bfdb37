#pragma once
// Clips made in code for the audio tests.

#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace lantern::test {

/// The folder of the committed sound fixtures.
inline std::filesystem::path AudioDataDir() {
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

/// A mono sine of `seconds` at `frequency` Hz, peak `amplitude` (0..1).
inline AudioClipRef ToneClip(float seconds, int frequency = 1000, float amplitude = 0.5f,
                             float pitchHz = 440.0f) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * frequency));
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * 3.14159265358979 * pitchHz * static_cast<double>(i) / frequency;
        samples[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
    }
    std::string error;
    AudioClipRef clip = AudioClip::Create("tone", 1, frequency, std::move(samples), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

}  // namespace lantern::test
