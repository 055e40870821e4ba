#include "controller/touchnoise.h"

#include <cmath>

namespace korvex::emu {

TouchNoise::TouchNoise(double standardDeviation, uint64_t seed)
    : standardDeviation_(standardDeviation), generator_(seed) {}

// 53 random bits in (0, 1]: the logarithm below must never see 0.
double TouchNoise::uniformAboveZero() {
    return (static_cast<double>(generator_() >> 11) + 1.0) / 9007199254740992.0;
}

NoiseOffset TouchNoise::next() {
    if (standardDeviation_ == 0.0) {
        return {};
    }
    // Box-Muller: two uniform numbers give two independent standard normal ones.
    const double radius = std::sqrt(-2.0 * std::log(uniformAboveZero())) * standardDeviation_;
    const double angle = 2.0 * M_PI * uniformAboveZero();
    return NoiseOffset{radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace korvex::emu
