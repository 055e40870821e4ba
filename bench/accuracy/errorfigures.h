#pragma once

#include <string>
#include <vector>

#include "touches.h"

namespace korvex::bench {

// One method's errors on one sensor, in pixels: every test touch of every trial,
// trial after trial, each trial in grid order.
struct MethodErrors {
    std::string method;
    std::vector<double> errors;
};

struct ErrorFigures {
    double rms = 0.0;
    double maximum = 0.0;
};

ErrorFigures figuresOf(const std::vector<double> &errors);

// Distances between where the touches were and where a method put them.
void addErrors(std::vector<double> &errors, const std::vector<Touch> &touches,
               const std::vector<ScreenPoint> &placed);

// The mean error at each of `points` test positions over the trials.
std::vector<double> meanErrorPerPoint(const std::vector<double> &errors, size_t points);

}  // namespace korvex::bench
