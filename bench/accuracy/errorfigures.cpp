/*
 * Collects touch errors as distances and condenses them, either into RMS and maximum or into a
 * mean per test position.
 */
#include "errorfigures.h"

#include <algorithm>
#include <cmath>

namespace korvex::bench {

ErrorFigures figuresOf(const std::vector<double> &errors) {
    ErrorFigures figures;
    if (errors.empty()) {
        return figures;
    }
    double squares = 0.0;
    for (const double error : errors) {
        squares += error * error;
        figures.maximum = std::max(figures.maximum, error);
    }
    figures.rms = std::sqrt(squares / static_cast<double>(errors.size()));
    return figures;
}

void addErrors(std::vector<double> &errors, const std::vector<Touch> &touches,
               const std::vector<ScreenPoint> &placed) {
    // Pairs by index and stops at the shorter list, so both must be in the same order.
    for (size_t index = 0; index < touches.size() && index < placed.size(); ++index) {
        errors.push_back(std::hypot(placed[index].x - touches[index].screen.x,
                                    placed[index].y - touches[index].screen.y));
    }
}

std::vector<double> meanErrorPerPoint(const std::vector<double> &errors, size_t points) {
    std::vector<double> means(points, 0.0);
    if (points == 0 || errors.size() < points) {
        return means;
    }
    // Whole trials only: 320 errors over 150 points make two trials, and the last 20 are ignored.
    const size_t trials = errors.size() / points;
    for (size_t index = 0; index < trials * points; ++index) {
        // Trials follow one another, so the remainder is the position within the grid.
        means[index % points] += errors[index] / static_cast<double>(trials);
    }
    return means;
}

}  // namespace korvex::bench
