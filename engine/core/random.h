#pragma once
// The world's seedable random source: the same seed gives the same run.

#include <cstdint>

namespace lantern {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }
    void SetSeed(std::uint64_t seed);
    /// Uniform in [0, 1].
    float Value();
    /// Uniform float in [min, max] (either order).
    float Range(float min, float max);
    /// Uniform integer in [min, max) — max excluded; returns min when max <= min.
    int Range(int min, int max);
    /// The raw 64-bit generator output.
    std::uint64_t Next();

private:
    std::uint64_t m_state[4] = {};
};

}  // namespace lantern
