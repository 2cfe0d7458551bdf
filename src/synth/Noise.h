#pragma once
// White noise from a tiny xorshift generator: the same samples on every run and machine,
// and independent of the engine's random source (drawing sounds never shifts gameplay).

#include <cstdint>

namespace audio {

class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 0x9E3779B9u) {}

    // Uniform in [-1, 1).
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.f / 2147483648.f);
    }

private:
    std::uint32_t state_;
};

}  // namespace audio
