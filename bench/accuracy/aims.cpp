/*
 * Turns measured sensor results into pass-or-miss verdicts by dividing one method's error figures
 * by another's. The RMS ratio alone decides a verdict, and the ratio of maxima travels along for
 * the reader. Results are only read here, so they must already hold the errors of the methods
 * compared.
 */
#include "aims.h"

#include <cmath>

#include "baselines.h"

namespace korvex::bench {

namespace {

constexpr double kCalibrationWithin = 1.10;
constexpr double kBentFrom = 0.05;
constexpr double kOnBentSensors = 2.0;
constexpr double kElsewhere = 0.9;

ErrorFigures figuresOfMethod(const SensorResult &result, const std::string &method) {
    const MethodErrors *errors = result.method(method);
    return errors != nullptr ? figuresOf(errors->errors) : ErrorFigures{};
}

// The calibrating baseline with the lowest RMS error; `none` comes first and is left out.
std::string bestBaseline(const SensorResult &result) {
    std::string best = kBaselineMethods[1];
    for (size_t index = 2; index < kBaselineCount; ++index) {
        // The strict comparison keeps the earlier baseline on a tie.
        if (figuresOfMethod(result, kBaselineMethods[index]).rms <
            figuresOfMethod(result, best).rms) {
            best = kBaselineMethods[index];
        }
    }
    return best;
}

Aim aimOf(const SensorResult &result, const std::string &numerator, const std::string &denominator,
          bool atLeast, double bound) {
    const ErrorFigures above = figuresOfMethod(result, numerator);
    const ErrorFigures below = figuresOfMethod(result, denominator);
    Aim aim{result.sensor.name,
            numerator + " / " + denominator,
            above.rms / below.rms,
            above.maximum / below.maximum,
            atLeast,
            bound,
            false};
    // Two zero RMS values divide to NaN, which fails either comparison, so such an aim counts as
    // missed.
    aim.held = atLeast ? aim.rmsRatio >= bound : aim.rmsRatio <= bound;
    return aim;
}

}  // namespace

std::vector<Aim> aimsOf(const std::vector<SensorResult> &results) {
    std::vector<Aim> aims;
    for (const SensorResult &result : results) {
        if (result.sensor.linear()) {
            aims.push_back(aimOf(result, "suite-cal4", "affine5", false, kCalibrationWithin));
        }
        // The magnitude is compared, so barrel (negative) bends count like pin-cushion ones. At
        // -0.08 a baseline RMS of 6.0 over a linearization's 2.5 gives 2.4, which meets 2.0.
        const bool bent = std::fabs(result.sensor.nonlinearity) >= kBentFrom;
        for (const char *linearization : {"suite-lin25", "suite-lin9"}) {
            aims.push_back(aimOf(result, bestBaseline(result), linearization, true,
                                 bent ? kOnBentSensors : kElsewhere));
        }
    }
    return aims;
}

}  // namespace korvex::bench
