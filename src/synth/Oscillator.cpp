/*
 * Fills one sine table on first use; its extra last entry lets Sine interpolate the final step
 * without wrapping.
 */
#include "synth/Oscillator.h"

namespace audio {

const std::array<float, Oscillator::kTableSize + 1>& Oscillator::Table() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(2 * 3.14159265358979323846 * i / kTableSize));
        return t;
    }();
    return table;
}

}  // namespace audio
