#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/displays.h"

namespace korvex::bench {

// One modelled touch sensor: how the emulator mounts it on a display and how much
// each touch jitters.
struct Sensor {
    std::string name;
    int displayNumber = 1;  // the display whose device name ends in this digit
    double rawLeft = 180;
    double rawRight = 3910;
    double rawTop = 230;
    double rawBottom = 3870;
    double rotationDegrees = 0.0;
    double nonlinearity = 0.0;  // > 0 pin-cushion, < 0 barrel
    double noise = 2.0;         // standard deviation of a touch, raw units
    uint64_t noiseSeed = 0;

    bool linear() const { return nonlinearity == 0.0; }
};

// The benchmark's sensors, each with its own fixed noise seed.
const std::vector<Sensor> &benchmarkSensors();

// A scenario of one USB controller whose sensor is mounted on the rectangle.
std::string scenarioOf(const Sensor &sensor, const platform::DisplayRect &display);

}  // namespace korvex::bench
