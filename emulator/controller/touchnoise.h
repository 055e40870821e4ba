#pragma once

#include <cstdint>
#include <random>

namespace korvex::emu {

struct NoiseOffset {
    double x = 0.0;
    double y = 0.0;
};

// The jitter a sensor adds to each touch: independent Gaussian offsets in raw units
// on both axes. The generator and the Gaussian transform are spelled out rather than
// left to the standard library's distributions, whose output differs between
// libraries, so that one seed gives the same touches everywhere.
class TouchNoise {
public:
    TouchNoise(double standardDeviation, uint64_t seed);

    // Zero offsets, and nothing drawn, when the standard deviation is 0.
    NoiseOffset next();

private:
    double uniformAboveZero();

    double standardDeviation_;
    std::mt19937_64 generator_;
};

}  // namespace korvex::emu
