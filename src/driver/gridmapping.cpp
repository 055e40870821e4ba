/*
 * Turns raw touch readings into corrected positions in 0..4095, guided by points measured at known
 * grid places. The constructor settles the correction once: a surface when the points on the grid
 * allow one, otherwise the least-squares fit with the most terms that can be solved. map() then
 * only evaluates that choice and changes nothing in the object.
 */
#include "driver/gridmapping.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "driver/leastsquares.h"

namespace korvex::driver {

namespace {

constexpr double kRange = 4095.0;
constexpr int kGridSteps = 14;

std::vector<double> basisAt(double x, double y) {
    return {1.0, x, y, x * y};
}

}  // namespace

int32_t roundToRange(double value) {
    return static_cast<int32_t>(std::clamp(std::lround(value), 0L, 4095L));
}

MappedPoint gridPositionOf(uint8_t code) {
    const int column = code >> 4;
    const int row = code & 0x0F;
    // Fourteen steps of 292.5 cover the range: code 0x2E is column 2, row 14, so x becomes 293 and
    // y 3803.
    return MappedPoint{static_cast<int32_t>(std::lround((column - 1) * kRange / kGridSteps)),
                       static_cast<int32_t>(std::lround((row - 1) * kRange / kGridSteps))};
}

GridMapping::GridMapping(const std::vector<PacketPoint> &points) {
    std::vector<PacketPoint> onGrid;
    // A code off the grid says nothing about where its point belongs.
    std::copy_if(points.begin(), points.end(), std::back_inserter(onGrid),
                 [](const PacketPoint &point) {
                     return (point.code >> 4) != 0 && (point.code & 0x0F) != 0;
                 });
    surface_ = SurfaceMapping::of(onGrid);
    if (surface_) {
        return;
    }
    std::vector<FitSample> samples;
    for (const PacketPoint &point : onGrid) {
        const MappedPoint target = gridPositionOf(point.code);
        // The fit is of the correction, not of the position, so that even a bare shift lets map()
        // follow the raw value. One point read at 300 that belongs at 293 shifts everything by -7.
        samples.push_back(
            FitSample{basisAt(point.x / kRange, point.y / kRange),
                      {(target.x - point.x) / kRange, (target.y - point.y) / kRange}});
    }
    // The first fit that succeeds ends the search, so the order must run from most terms to
    // fewest.
    for (const size_t terms : {size_t{4}, size_t{3}, size_t{1}}) {
        if (const auto coefficients = leastSquares(samples, terms)) {
            xCorrection_ = (*coefficients)[0];
            yCorrection_ = (*coefficients)[1];
            return;
        }
    }
}

MappedPoint GridMapping::map(int32_t x, int32_t y) const {
    if (surface_) {
        const GridPosition position = surface_->map(x, y);
        return MappedPoint{roundToRange(position.x), roundToRange(position.y)};
    }
    const double scaledX = x / kRange;
    const double scaledY = y / kRange;
    const auto basis = basisAt(scaledX, scaledY);
    double mappedX = scaledX;
    double mappedY = scaledY;
    for (size_t term = 0; term < xCorrection_.size(); ++term) {
        mappedX += xCorrection_[term] * basis[term];
        mappedY += yCorrection_[term] * basis[term];
    }
    return MappedPoint{roundToRange(mappedX * kRange), roundToRange(mappedY * kRange)};
}

}  // namespace korvex::driver
