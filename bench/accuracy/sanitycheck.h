#pragma once

#include <string>
#include <vector>

#include "sensorrun.h"

namespace korvex::bench {

// What the test touches' own noise alone costs, whatever the calibration: the raw
// values' spread (with their rounding to whole units) in pixels of the display.
double noiseFloor(const SensorResult &result);

// A figure the program does not believe.
struct ImplausibleFigure {
    std::string sensor;
    std::string method;
    double rms = 0.0;
    double limit = 0.0;
};

// The program's own figures, checked before anyone reads them: on a sensor mounted
// straight (linear, not turned) every calibrating baseline fits the sensor exactly but
// for the noise, so its RMS error lies near the noise floor. One above
// kFloorFactor x floor + kFloorMarginPx means the baseline or the measurement is broken.
inline constexpr double kFloorFactor = 3.0;
inline constexpr double kFloorMarginPx = 1.0;
std::vector<ImplausibleFigure> implausibleBaselines(const std::vector<SensorResult> &results);

}  // namespace korvex::bench
