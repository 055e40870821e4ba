#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "driver/calibrationpacket.h"
#include "driver/surfacemapping.h"

namespace korvex::driver {

struct MappedPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Rounded to the nearest whole value and clamped to the drivers' 0..4095 range.
int32_t roundToRange(double value);

// Where a location code sits in the driver's 0..4095 range: column 1 at 0, column 15
// at 4095, the rest evenly between; rows likewise.
MappedPoint gridPositionOf(uint8_t code);

// How the drivers turn a measured point into a position: the packet's points say
// which raw value belongs at which grid position. When they cover a rectangular
// lattice of location codes of at least 3 x 3 (the 9- and 25-point sets), the driver
// fits one polynomial surface over them (SurfaceMapping), as a linearization table is
// meant to be used. Any other layout (four corners, five points, 28 points, codes
// measured twice), and a lattice with a folded or collapsed cell or a surface that
// would fold, takes the bilinear function x' = a + b x + c y + d x y (y' likewise)
// that fits the points best in the least-squares sense: exact for four points in
// general position, the best compromise for more. Too few or degenerate points fall
// back to an affine fit, then a shift, and with no usable point to no change at all.
// Points whose code has a zero nibble are ignored.
class GridMapping {
public:
    explicit GridMapping(const std::vector<PacketPoint> &points);

    // Rounded and clamped to 0..4095.
    MappedPoint map(int32_t x, int32_t y) const;

private:
    std::optional<SurfaceMapping> surface_;
    // Coefficients of the correction (mapped minus raw) over 1, x, y, x y, or the
    // first of them, with raw values scaled to 0..1.
    std::vector<double> xCorrection_;
    std::vector<double> yCorrection_;
};

}  // namespace korvex::driver
