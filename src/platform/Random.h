#pragma once
// The engine's random source (xoshiro256**), the same sequence on every machine for a seed.

#include <cstdint>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t Next();
    // Uniform integer in [lo, hi); lo when hi <= lo.
    int Range(int lo, int hi);
    // Uniform float in [lo, hi].
    float Range(float lo, float hi);
    float Value();  // [0, 1]
    std::uint64_t draws() const { return draws_; }

private:
    std::uint64_t s_[4]{};
    std::uint64_t draws_ = 0;
};

// Static front on the current engine's source.
class Random {
public:
    static int Range(int lo, int hi);
    static float Range(float lo, float hi);
    static float value();
    static void InitState(std::uint64_t seed);
};

}  // namespace engine
