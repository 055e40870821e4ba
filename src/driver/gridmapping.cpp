#include "driver/gridmapping.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace korvex::driver {

namespace {

constexpr double kRange = 4095.0;
constexpr int kGridSteps = 14;

struct Sample {
    double x;
    double y;
    double dx;  // where the point belongs minus where it was measured, scaled
    double dy;
};

std::array<double, 4> basisAt(double x, double y) {
    return {1.0, x, y, x * y};
}

// Solves the normal equations of a least-squares fit with the first `terms` basis
// functions; nullopt when the points do not determine them.
std::optional<std::array<std::array<double, 4>, 2>> fit(const std::vector<Sample> &samples,
                                                        size_t terms) {
    if (samples.size() < terms) {
        return std::nullopt;
    }
    // Augmented matrix with two right-hand sides, one per axis.
    double matrix[4][6] = {};
    for (const Sample &sample : samples) {
        const auto basis = basisAt(sample.x, sample.y);
        for (size_t row = 0; row < terms; ++row) {
            for (size_t column = 0; column < terms; ++column) {
                matrix[row][column] += basis[row] * basis[column];
            }
            matrix[row][4] += basis[row] * sample.dx;
            matrix[row][5] += basis[row] * sample.dy;
        }
    }
    const double tolerance = 1e-9 * static_cast<double>(samples.size());
    for (size_t pivot = 0; pivot < terms; ++pivot) {
        size_t best = pivot;
        for (size_t row = pivot + 1; row < terms; ++row) {
            if (std::fabs(matrix[row][pivot]) > std::fabs(matrix[best][pivot])) {
                best = row;
            }
        }
        if (std::fabs(matrix[best][pivot]) < tolerance) {
            return std::nullopt;
        }
        std::swap(matrix[pivot], matrix[best]);
        for (size_t row = 0; row < terms; ++row) {
            if (row == pivot) {
                continue;
            }
            const double factor = matrix[row][pivot] / matrix[pivot][pivot];
            for (size_t column = pivot; column < 6; ++column) {
                matrix[row][column] -= factor * matrix[pivot][column];
            }
        }
    }
    std::array<std::array<double, 4>, 2> coefficients{};
    for (size_t row = 0; row < terms; ++row) {
        coefficients[0][row] = matrix[row][4] / matrix[row][row];
        coefficients[1][row] = matrix[row][5] / matrix[row][row];
    }
    return coefficients;
}

}  // namespace

int32_t roundToRange(double value) {
    return static_cast<int32_t>(std::clamp(std::lround(value), 0L, 4095L));
}

MappedPoint gridPositionOf(uint8_t code) {
    const int column = code >> 4;
    const int row = code & 0x0F;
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
    lattice_ = LatticeMapping::of(onGrid);
    if (lattice_) {
        return;
    }
    std::vector<Sample> samples;
    for (const PacketPoint &point : onGrid) {
        const MappedPoint target = gridPositionOf(point.code);
        samples.push_back(Sample{point.x / kRange, point.y / kRange, (target.x - point.x) / kRange,
                                 (target.y - point.y) / kRange});
    }
    for (const size_t terms : {size_t{4}, size_t{3}, size_t{1}}) {
        if (const auto coefficients = fit(samples, terms)) {
            terms_ = terms;
            xCorrection_ = (*coefficients)[0];
            yCorrection_ = (*coefficients)[1];
            return;
        }
    }
}

MappedPoint GridMapping::map(int32_t x, int32_t y) const {
    if (lattice_) {
        const GridPosition position = lattice_->map(x, y);
        return MappedPoint{roundToRange(position.x), roundToRange(position.y)};
    }
    const double scaledX = x / kRange;
    const double scaledY = y / kRange;
    const auto basis = basisAt(scaledX, scaledY);
    double mappedX = scaledX;
    double mappedY = scaledY;
    for (size_t term = 0; term < terms_; ++term) {
        mappedX += xCorrection_[term] * basis[term];
        mappedY += yCorrection_[term] * basis[term];
    }
    return MappedPoint{roundToRange(mappedX * kRange), roundToRange(mappedY * kRange)};
}

}  // namespace korvex::driver
