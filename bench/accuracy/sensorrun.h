#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "errorfigures.h"
#include "platform/system/displays.h"
#include "sensors.h"

namespace korvex::bench {

// The usual methods of other tools, in the order a result lists them; the first
// is no calibration at all.
inline constexpr const char *kBaselineMethods[] = {"none", "minmax4", "affine5", "affine3"};
inline constexpr size_t kBaselineCount = std::size(kBaselineMethods);

// Everything measured on one sensor.
struct SensorResult {
    Sensor sensor;
    platform::DisplayRect display;
    std::vector<MethodErrors> methods;  // none, minmax4, affine5, affine3, then the suite's
    std::string error;                  // empty when every run completed

    const MethodErrors *method(const std::string &name) const;
};

// Starts an emulator whose controller is the sensor mounted on the display, and a
// device model over it, and plays `trials` rounds on them. Each round touches the
// test grid once, runs every suite calibration (each target touched once, with its
// own noise) and measures it on the grid's recorded touches, and computes the
// baselines from the same round's 4- and 5-point target touches.
SensorResult measureSensor(const Sensor &sensor, const platform::DisplayRect &display, int trials);

}  // namespace korvex::bench
