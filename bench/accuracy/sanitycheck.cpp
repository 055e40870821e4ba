/*
 * Estimates the error that touch noise alone causes on a sensor and uses it to flag baseline
 * figures too large to believe. The estimate feeds a limit per sensor, against which the pooled
 * RMS of each calibrating baseline is held.
 */
#include "sanitycheck.h"

#include <cmath>
#include <cstring>

namespace korvex::bench {

double noiseFloor(const SensorResult &result) {
    const Sensor &sensor = result.sensor;
    // Rounding to whole units adds a variance of 1/12, and independent variances add: noise 2.0
    // gives sqrt(4 + 0.083), about 2.02 raw units.
    const double spread = std::sqrt(sensor.noise * sensor.noise + 1.0 / 12.0);
    const double xPixels =
        (result.display.right - result.display.left) / std::fabs(sensor.rawRight - sensor.rawLeft);
    const double yPixels =
        (result.display.bottom - result.display.top) / std::fabs(sensor.rawBottom - sensor.rawTop);
    // Errors are distances, so the two axes' pixels per raw unit combine as a root of squares.
    return spread * std::hypot(xPixels, yPixels);
}

std::vector<ImplausibleFigure> implausibleBaselines(const std::vector<SensorResult> &results) {
    std::vector<ImplausibleFigure> implausible;
    for (const SensorResult &result : results) {
        if (!result.sensor.linear() || result.sensor.rotationDegrees != 0.0) {
            continue;
        }
        // A floor of 1.2 px gives a limit of 3 x 1.2 + 1 = 4.6 px.
        const double limit = kFloorFactor * noiseFloor(result) + kFloorMarginPx;
        for (const MethodErrors &errors : result.methods) {
            // `none` (the first) does not calibrate, and the suite's methods are what is
            // measured, not what measures.
            bool calibratingBaseline = false;
            for (size_t index = 1; index < kBaselineCount; ++index) {
                calibratingBaseline =
                    calibratingBaseline || errors.method == kBaselineMethods[index];
            }
            const double rms = figuresOf(errors.errors).rms;
            // A NaN is as broken as a huge figure.
            if (calibratingBaseline && !(rms <= limit)) {
                implausible.push_back({result.sensor.name, errors.method, rms, limit});
            }
        }
    }
    return implausible;
}

}  // namespace korvex::bench
