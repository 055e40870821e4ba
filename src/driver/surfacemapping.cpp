#include "driver/surfacemapping.h"

#include <algorithm>
#include <cmath>

#include "driver/gridmapping.h"
#include "driver/leastsquares.h"
#include "driver/tablelattice.h"

namespace korvex::driver {

namespace {

constexpr double kHalfRange = 4095.0 / 2.0;
constexpr size_t kCubicLines = 4;
// Where the surface is checked: a 17 x 17 grid over the raw range, finer than the
// curvature a cubic can have.
constexpr int kCheckSteps = 16;
// A sensor's curve changes its local scale (the change of area from raw values to
// positions) by some tens of percent across the glass; a surface whose local scale
// differs from the middle's by this factor or more follows the table's wrong points,
// or its own extrapolation, rather than a sensor.
constexpr double kLargestScaleChange = 4.0;

double scaled(double value) {
    return value / kHalfRange - 1.0;
}

double unscaled(double value) {
    return (value + 1.0) * kHalfRange;
}

template <typename Terms>
double valueOf(const Terms &coefficients, const Terms &basis) {
    double sum = 0.0;
    for (size_t term = 0; term < basis.size(); ++term) {
        sum += coefficients[term] * basis[term];
    }
    return sum;
}

}  // namespace

std::optional<SurfaceMapping> SurfaceMapping::of(const std::vector<PacketPoint> &points) {
    const std::optional<TableLattice> lattice = TableLattice::of(points);
    if (!lattice) {
        return std::nullopt;
    }
    SurfaceMapping surface;
    surface.cubic_ = lattice->columns >= kCubicLines && lattice->rows >= kCubicLines;
    std::vector<FitSample> samples;
    for (const PacketPoint &point : points) {
        const MappedPoint target = gridPositionOf(point.code);
        const Terms basis = surface.basisAt(scaled(point.x), scaled(point.y));
        samples.push_back(FitSample{std::vector<double>(basis.begin(), basis.end()),
                                    {scaled(target.x), scaled(target.y)}});
    }
    const auto coefficients = leastSquares(samples, surface.termCount());
    if (!coefficients) {
        return std::nullopt;
    }
    std::copy((*coefficients)[0].begin(), (*coefficients)[0].end(), surface.xCoefficients_.begin());
    std::copy((*coefficients)[1].begin(), (*coefficients)[1].end(), surface.yCoefficients_.begin());
    if (!surface.holdsItsShape()) {
        return std::nullopt;
    }
    return surface;
}

size_t SurfaceMapping::termCount() const {
    return cubic_ ? 10 : 6;
}

SurfaceMapping::Terms SurfaceMapping::basisAt(double x, double y) const {
    if (cubic_) {
        return {1.0, x, y, x * x, x * y, y * y, x * x * x, x * x * y, x * y * y, y * y * y};
    }
    const double radius = x * x + y * y;
    return {1.0, x, y, x * y, x * radius, y * radius};
}

SurfaceMapping::Terms SurfaceMapping::xDerivativesAt(double x, double y) const {
    if (cubic_) {
        return {0.0, 1.0, 0.0, 2.0 * x, y, 0.0, 3.0 * x * x, 2.0 * x * y, y * y, 0.0};
    }
    return {0.0, 1.0, 0.0, y, 3.0 * x * x + y * y, 2.0 * x * y};
}

SurfaceMapping::Terms SurfaceMapping::yDerivativesAt(double x, double y) const {
    if (cubic_) {
        return {0.0, 0.0, 1.0, 0.0, x, 2.0 * y, 0.0, x * x, 2.0 * x * y, 3.0 * y * y};
    }
    return {0.0, 0.0, 1.0, x, 2.0 * x * y, x * x + 3.0 * y * y};
}

// The surface's local change of area at a scaled raw point; its sign says whether the
// surface keeps or mirrors the orientation there.
double SurfaceMapping::jacobianAt(double x, double y) const {
    const Terms alongX = xDerivativesAt(x, y);
    const Terms alongY = yDerivativesAt(x, y);
    return valueOf(xCoefficients_, alongX) * valueOf(yCoefficients_, alongY) -
           valueOf(xCoefficients_, alongY) * valueOf(yCoefficients_, alongX);
}

// Over the whole raw range the surface must keep one orientation, so that no two raw
// points land on one position (a fold), and keep its local scale within a few times
// that of the middle.
bool SurfaceMapping::holdsItsShape() const {
    const double middle = jacobianAt(0.0, 0.0);
    if (!std::isfinite(middle) || middle == 0.0) {
        return false;
    }
    for (int row = 0; row <= kCheckSteps; ++row) {
        for (int column = 0; column <= kCheckSteps; ++column) {
            const double ratio =
                jacobianAt(2.0 * column / kCheckSteps - 1.0, 2.0 * row / kCheckSteps - 1.0) /
                middle;
            if (!(ratio >= 1.0 / kLargestScaleChange && ratio <= kLargestScaleChange)) {
                return false;
            }
        }
    }
    return true;
}

GridPosition SurfaceMapping::map(double x, double y) const {
    const Terms basis = basisAt(std::clamp(scaled(x), -1.0, 1.0), std::clamp(scaled(y), -1.0, 1.0));
    return GridPosition{unscaled(valueOf(xCoefficients_, basis)),
                        unscaled(valueOf(yCoefficients_, basis))};
}

}  // namespace korvex::driver
