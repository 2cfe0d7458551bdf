#pragma once
// The trapezoidal state-variable filter: low, band and high pass from one state. It stays
// well-behaved while its frequency moves every few samples (formants, sweeps), and its
// coefficients are cheap to recompute. Inline with a value-returning design, like Biquad,
// so it stays in registers inside a loop.

namespace audio {

class StateVariableFilter {
public:
    struct Out {
        float low, band, high;
    };

    struct Coefficients {
        float k = 1, a1 = 1, a2 = 0, a3 = 0;
    };
    static Coefficients Design(float freq, float q);
    void Set(float freq, float q) { c_ = Design(freq, q); }

    Out Process(float x) {
        float v3 = x - ic2_;
        float v1 = c_.a1 * ic1_ + c_.a2 * v3;
        float v2 = ic2_ + c_.a2 * ic1_ + c_.a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return {v2, v1, x - c_.k * v1 - v2};
    }

private:
    Coefficients c_;
    float ic1_ = 0, ic2_ = 0;
};

}  // namespace audio
