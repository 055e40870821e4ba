/*
 * Builds the plane maps used as baselines and applies them to raw touches. One builder scales each
 * axis over the raw span, one runs a line per axis through the means of opposite sides, and one
 * solves a least-squares fit. Each returns a PlaneMap whose coefficients work on unscaled raw
 * values, and apply turns a raw pair into a position limited to the display. Nothing is shared
 * between calls, so maps can be built in any order.
 */
#include "baselines.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvex::bench {

namespace {

constexpr double kRawSpan = 4095.0;

double meanOf(double first, double second) {
    return (first + second) / 2.0;
}

// Solves the 3 x 3 system by Cramer's rule; false when it is singular.
bool solveThree(const std::array<std::array<double, 3>, 3> &matrix,
                const std::array<double, 3> &rightSide, std::array<double, 3> &solution) {
    auto determinant = [](const std::array<std::array<double, 3>, 3> &m) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double whole = determinant(matrix);
    // An absolute limit works because affineFit scales its basis first. With no touches the matrix
    // is all zero, so that case ends here too.
    if (std::fabs(whole) < 1e-12) {
        return false;
    }
    for (size_t column = 0; column < 3; ++column) {
        // A fresh copy per column, as Cramer's rule puts the right side into one column of the
        // original matrix.
        auto replaced = matrix;
        for (size_t row = 0; row < 3; ++row) {
            replaced[row][column] = rightSide[row];
        }
        solution[column] = determinant(replaced) / whole;
    }
    return true;
}

}  // namespace

ScreenPoint PlaneMap::apply(double rawX, double rawY, double width, double height) const {
    const double x = xFromRawX * rawX + xFromRawY * rawY + xOffset;
    const double y = yFromRawX * rawX + yFromRawY * rawY + yOffset;
    return ScreenPoint{std::clamp(x, 0.0, width), std::clamp(y, 0.0, height)};
}

PlaneMap noCalibration(double width, double height) {
    PlaneMap map;
    map.xFromRawX = width / kRawSpan;
    map.yFromRawY = height / kRawSpan;
    return map;
}

PlaneMap minMaxFourPoint(const std::vector<Touch> &corners) {
    // Sorting copies makes the order of the given touches irrelevant: the first two by x are the
    // left pair, the first two by y the top pair.
    std::vector<Touch> byX = corners;
    std::sort(byX.begin(), byX.end(),
              [](const Touch &a, const Touch &b) { return a.screen.x < b.screen.x; });
    std::vector<Touch> byY = corners;
    std::sort(byY.begin(), byY.end(),
              [](const Touch &a, const Touch &b) { return a.screen.y < b.screen.y; });
    const double rawLeft = meanOf(byX[0].rawX, byX[1].rawX);
    const double rawRight = meanOf(byX[2].rawX, byX[3].rawX);
    const double screenLeft = meanOf(byX[0].screen.x, byX[1].screen.x);
    const double screenRight = meanOf(byX[2].screen.x, byX[3].screen.x);
    const double rawTop = meanOf(byY[0].rawY, byY[1].rawY);
    const double rawBottom = meanOf(byY[2].rawY, byY[3].rawY);
    const double screenTop = meanOf(byY[0].screen.y, byY[1].screen.y);
    const double screenBottom = meanOf(byY[2].screen.y, byY[3].screen.y);
    PlaneMap map;
    // Targets at 100 and 900 with raw means 500 and 3700 give a slope of 800 / 3200 = 0.25 and an
    // offset of 100 - 125 = -25. A reversed axis comes out as a negative slope.
    map.xFromRawX = (screenRight - screenLeft) / (rawRight - rawLeft);
    map.xOffset = screenLeft - map.xFromRawX * rawLeft;
    map.yFromRawY = (screenBottom - screenTop) / (rawBottom - rawTop);
    map.yOffset = screenTop - map.yFromRawY * rawTop;
    return map;
}

PlaneMap affineFit(const std::vector<Touch> &touches) {
    // Normal equations over the basis (rawX, rawY, 1), one right side per axis; the raw
    // values scaled to 0..1 keep the determinants well away from rounding trouble.
    std::array<std::array<double, 3>, 3> normal{};
    std::array<double, 3> towardsX{};
    std::array<double, 3> towardsY{};
    for (const Touch &touch : touches) {
        const std::array<double, 3> basis = {touch.rawX / kRawSpan, touch.rawY / kRawSpan, 1.0};
        for (size_t row = 0; row < 3; ++row) {
            for (size_t column = 0; column < 3; ++column) {
                normal[row][column] += basis[row] * basis[column];
            }
            towardsX[row] += basis[row] * touch.screen.x;
            towardsY[row] += basis[row] * touch.screen.y;
        }
    }
    std::array<double, 3> xTerms{};
    std::array<double, 3> yTerms{};
    if (!solveThree(normal, towardsX, xTerms) || !solveThree(normal, towardsY, yTerms)) {
        return noCalibration(kRawSpan, kRawSpan);
    }
    // The slopes were solved per scaled unit and return to raw units here; the constant terms
    // multiply 1, so they stay as they are.
    return PlaneMap{xTerms[0] / kRawSpan, xTerms[1] / kRawSpan, xTerms[2],
                    yTerms[0] / kRawSpan, yTerms[1] / kRawSpan, yTerms[2]};
}

}  // namespace korvex::bench
