/*
 * Produces repeatable random numbers: Seed expands one 64-bit seed into four state words, Next
 * steps them, and the int and float helpers draw from Next. Random forwards to the current
 * engine's source, so its callers share one sequence and an extra draw by one shifts the results
 * of the others.
 */
#include "platform/Random.h"

#include "platform/Engine.h"

namespace engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // SplitMix advances x each time and maps distinct inputs to distinct outputs, so the four
    // words differ and cannot all be zero, a state Next could never leave.
    for (auto& s : s_) s = SplitMix(x);
    draws_ = 0;
}

std::uint64_t RandomSource::Next() {
    ++draws_;
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int RandomSource::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Subtracting in 64 bits keeps a range such as INT_MIN to INT_MAX from overflowing. For lo -2
    // and hi 3 the span is 5, and a draw with remainder 4 gives 2.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, just under 1.
float RandomSource::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

float RandomSource::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

int Random::Range(int lo, int hi) { return Engine::Current().random().Range(lo, hi); }
float Random::Range(float lo, float hi) { return Engine::Current().random().Range(lo, hi); }
float Random::value() { return Engine::Current().random().Value(); }
void Random::InitState(std::uint64_t seed) { Engine::Current().random().Seed(seed); }

}  // namespace engine
