#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "driver/calibrationpacket.h"

namespace korvex::driver {

// A grid position before the driver rounds it.
struct GridPosition {
    double x = 0.0;
    double y = 0.0;
};

// How a driver applies a table whose points cover a rectangular lattice of location
// codes: every combination of its columns and rows measured once, at least 3 x 3. The
// measured raw points split the sensor into quadrilateral cells; a raw point is placed
// within the cell that holds it (the inverse of the bilinear map of that cell's four
// corners) and given the matching place between the cell's grid positions. The result
// passes through every table point and is continuous across cell borders, since two
// neighbouring cells agree along their shared edge. A point beyond the measured area
// takes the bilinear map of the nearest border cell, extended outwards.
class LatticeMapping {
public:
    // Nullopt when the points are not such a lattice, or when a cell is folded,
    // collapsed or turned the other way from the rest, where no local interpolation
    // is well defined.
    static std::optional<LatticeMapping> of(const std::vector<PacketPoint> &points);

    GridPosition map(double x, double y) const;

private:
    struct Raw {
        double x;
        double y;
    };
    struct CellPlace {
        double u;
        double v;
        double outside;  // how far (u, v) lies from the unit square; 0 within the cell
    };

    LatticeMapping() = default;
    const Raw &rawAt(size_t column, size_t row) const;
    CellPlace placeIn(size_t column, size_t row, double x, double y) const;
    bool cellsAreSound() const;

    std::vector<int32_t> targetX_;  // one per lattice column, ascending
    std::vector<int32_t> targetY_;  // one per lattice row, ascending
    std::vector<Raw> raw_;          // row-major: rows of targetX_.size() columns
};

}  // namespace korvex::driver
