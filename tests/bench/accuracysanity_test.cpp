/*
 * Builds benchmark results by hand and checks two judgements on them: how much error the sensor's
 * noise alone explains, and which baseline figures are too large to believe. The tests take a
 * sensor from straight(), alter it where needed, and pass it through resultWith(), which changes
 * at most one method's figure. A wrong verdict therefore points to that one sensor and method.
 */
#include "sanitycheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace korvex::bench {
namespace {

// Errors whose RMS is exactly `rms`.
std::vector<double> errorsOfRms(double rms) {
    // The root mean square of equal values is the value itself, so 150 errors of 4.5 give 4.5. A
    // NaN goes through as NaN.
    return std::vector<double>(150, rms);
}

// A sensor of the benchmark's kind on 1920 x 1080 whose baselines and suite methods all
// have the same RMS, one of them replaced.
SensorResult resultWith(Sensor sensor, const std::string &method, double rms) {
    SensorResult result;
    result.sensor = std::move(sensor);
    result.display = {0, 0, 1920, 1080};
    for (const char *name :
         {"none", "minmax4", "affine5", "affine3", "suite-cal4", "suite-lin25"}) {
        // An empty method name matches none of the six, so with it the suite methods and the
        // fitted baselines all keep 1.5.
        result.methods.push_back({name, errorsOfRms(name == method ? rms : 1.5)});
    }
    result.methods.front().errors = errorsOfRms(60.0);  // no calibration is far off anyway
    return result;
}

Sensor straight() {
    Sensor sensor;
    sensor.name = "linear";
    return sensor;
}

TEST(AccuracySanity, NoiseFloorOfTheBenchmarksSensor) {
    // 2 raw units of noise over 3730 x 3640 raw units on 1920 x 1080 pixels.
    EXPECT_NEAR(noiseFloor(resultWith(straight(), "", 0)), 1.20, 0.01);
    // Without noise, 0.17 is left. That agrees with rounding to whole raw units, 1/sqrt(12) of a
    // unit per axis: 1920/3730 = 0.515 and 1080/3640 = 0.297 pixels per unit combine to 0.594, and
    // 0.594 / 3.46 = 0.17. Two units of noise alone give 1.19.
    Sensor quiet = straight();
    quiet.noise = 0;
    EXPECT_NEAR(noiseFloor(resultWith(quiet, "", 0)), 0.17, 0.01);
}

TEST(AccuracySanity, BrokenBaselinesOnStraightSensorsAreCaught) {
    Sensor turned = straight();
    turned.name = "rotated-2";
    turned.rotationDegrees = 2.0;
    Sensor curved = straight();
    curved.name = "barrel-0.10";
    curved.nonlinearity = -0.10;
    Sensor upsideDown = straight();
    upsideDown.name = "upside-down";
    // Swapping both pairs of ends only mirrors the axes. The mapping stays linear with no
    // rotation, so a min/max fit can still follow it and a large error remains suspect.
    std::swap(upsideDown.rawLeft, upsideDown.rawRight);
    std::swap(upsideDown.rawTop, upsideDown.rawBottom);
    Sensor quiet = straight();
    quiet.noise = 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *name;
        Sensor sensor;
        const char *method;
        double rms;
        bool caught;
    };
    // The two affine3 rows place the limit between 4.5 and 4.7 for a floor of 1.20. The quiet
    // sensor's floor is 0.17, so there 2.0 is already too much. NaN needs its own row because a
    // plain "greater than the limit" is false for it.
    const Case cases[] = {
        {"a 400 px baseline", straight(), "affine5", 400.0, true},
        {"every baseline near the floor", straight(), "minmax4", 1.4, false},
        {"just inside the limit", straight(), "affine3", 4.5, false},
        {"just above the limit", straight(), "affine3", 4.7, true},
        {"a baseline that gave no number", straight(), "minmax4", nan, true},
        {"upside down is straight too", upsideDown, "minmax4", 30.0, true},
        {"without noise the limit is tighter", quiet, "affine5", 2.0, true},
        {"no calibration is no baseline", straight(), "none", 1000.0, false},
        {"the suite's figures are what is measured", straight(), "suite-cal4", 400.0, false},
        {"a turned sensor defeats min/max", turned, "minmax4", 22.0, false},
        {"a curved sensor defeats every fit", curved, "affine5", 7.0, false},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        const std::vector<ImplausibleFigure> found =
            implausibleBaselines({resultWith(each.sensor, each.method, each.rms)});
        // The size is asserted first because front() on an empty vector is undefined.
        ASSERT_EQ(found.size(), each.caught ? 1u : 0u);
        if (each.caught) {
            EXPECT_EQ(found.front().sensor, each.sensor.name);
            EXPECT_EQ(found.front().method, each.method);
        }
    }
}

TEST(AccuracySanity, EveryBrokenSensorIsNamed) {
    Sensor other = straight();
    other.name = "upside-down";
    // The middle result has no replaced figure, so it must add nothing, and the two findings must
    // keep the order of the input.
    const std::vector<ImplausibleFigure> found =
        implausibleBaselines({resultWith(straight(), "affine5", 400.0),
                              resultWith(straight(), "", 0), resultWith(other, "minmax4", 90.0)});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].sensor, "linear");
    EXPECT_EQ(found[1].sensor, "upside-down");
    EXPECT_EQ(found[1].method, "minmax4");
}

}  // namespace
}  // namespace korvex::bench
