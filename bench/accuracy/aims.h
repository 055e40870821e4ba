#pragma once

#include <string>
#include <vector>

#include "sensorrun.h"

namespace korvex::bench {

// One aim of the suite's calibrations on one sensor: the ratio of two methods' RMS
// errors against the bound it should keep, and for the reader the ratio of the same two
// methods' maximum errors, which a better RMS must not quietly worsen.
struct Aim {
    std::string sensor;
    std::string comparison;  // "numerator / denominator"
    double rmsRatio = 0.0;
    double maximumRatio = 0.0;
    bool atLeast = true;  // whether the ratio should be at least `bound`, or at most
    double bound = 0.0;
    bool held = false;
};

// Linear sensors: the 4-point calibration within 10 % of the five-point least-squares
// fit. Every sensor: each linearization (25 and 9 points) at least twice as accurate as
// the best calibrating baseline where the sensor bends by 0.05 or more, and never worse
// than 0.9 times it elsewhere.
std::vector<Aim> aimsOf(const std::vector<SensorResult> &results);

}  // namespace korvex::bench
