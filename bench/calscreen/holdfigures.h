/*
 * Condenses a series of timings into one printed line; the series must not be empty and the
 * intended time not zero, as both are divisors.
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <vector>

namespace korvex::bench {

// Prints the mean and standard deviation of measured times against the intended one.
inline void reportFigures(const char *what, const std::vector<double> &figures, double intended) {
    double sum = 0.0;
    for (const double figure : figures) {
        sum += figure;
    }
    const double mean = sum / static_cast<double>(figures.size());
    double squares = 0.0;
    for (const double figure : figures) {
        squares += (figure - mean) * (figure - mean);
    }
    // Divides by the full count, not count - 1, so a single figure gives 0.
    const double deviation = std::sqrt(squares / static_cast<double>(figures.size()));
    // A mean of 493.5 against 470 prints as +5.0 %.
    std::printf("%-22s mean %7.1f ms  sd %5.1f ms  intended %5.0f ms  off by %+5.1f %%\n", what,
                mean, deviation, intended, (mean - intended) / intended * 100.0);
}

}  // namespace korvex::bench
