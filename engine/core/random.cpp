/*
 * Produces a repeatable number sequence from one seed. SetSeed spreads the seed over four state
 * words, and Value and both Range overloads draw from Next, so the order of calls decides what
 * each gets.
 */
#include "engine/core/random.h"

namespace lantern {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::SetSeed(std::uint64_t seed) {
    // SplitMix advances seed by reference, so the words differ and cannot all be zero, a state the
    // generator would never leave.
    for (auto& s : m_state) s = SplitMix(seed);
}

// xoshiro256**
std::uint64_t Random::Next() {
    const std::uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = Rotl(m_state[3], 45);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both ends are reachable.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    // An empty range returns without a draw, leaving the sequence where it was.
    if (max <= min) return min;
    // Widened first, since max - min can overflow int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<long long>(max) - min);
    return static_cast<int>(min + static_cast<long long>(Next() % span));
}

}  // namespace lantern
