#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "driver/calibrationpacket.h"

namespace korvex::driver {

// A grid position before the driver rounds it.
struct GridPosition {
    double x = 0.0;
    double y = 0.0;
};

// How a driver applies a table that covers a lattice of location codes (TableLattice):
// one polynomial surface from raw values to grid positions, fitted in the least-squares
// sense over all the table's points. Each point is one noisy touch; a surface of a few
// terms averages that noise where interpolating cell by cell would pass through every
// point and keep it, and the pin-cushion and barrel curves of sensors are smooth and of
// low order, which the surface follows across the whole sensor.
//
// With at least four columns and four rows (the 25-point set) the surface is the full
// cubic in x and y, ten terms, which follows any smooth curve to third order. Along a
// line of three points x^3 cannot be told from x, so a lattice of three columns or rows
// (the 9-point set) takes the six terms of a radial distortion about the sensor's
// middle: 1, x, y, x y, x r^2 and y r^2 with r^2 = x^2 + y^2; how far the outer rows
// bend away from the middle one then gives the curvature along the rows as well.
class SurfaceMapping {
public:
    // Nullopt when the points are no sound lattice, when they leave the surface
    // undetermined, or when the surface folds or squeezes the raw range somewhere
    // (see surfacemapping.cpp): the driver then falls back to a global bilinear fit.
    static std::optional<SurfaceMapping> of(const std::vector<PacketPoint> &points);

    // A raw point beyond 0..4095, which no sensor reports, counts as the nearest edge,
    // so that the cubic is never evaluated where it was not checked.
    GridPosition map(double x, double y) const;

private:
    static constexpr size_t kMostTerms = 10;
    using Terms = std::array<double, kMostTerms>;  // unused terms stay 0

    SurfaceMapping() = default;
    size_t termCount() const;
    Terms basisAt(double x, double y) const;
    Terms xDerivativesAt(double x, double y) const;
    Terms yDerivativesAt(double x, double y) const;
    double jacobianAt(double x, double y) const;
    bool holdsItsShape() const;

    bool cubic_ = false;
    // Over raw values and grid positions both scaled to -1..1.
    Terms xCoefficients_{};
    Terms yCoefficients_{};
};

}  // namespace korvex::driver
