#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "driver/calibrationpacket.h"

namespace korvex::driver {

// A table whose points cover a rectangular lattice of location codes: every
// combination of its columns and rows measured once, at least 3 x 3 (the 9- and
// 25-point sets). Its measured raw points split the sensor into quadrilateral cells.
struct TableLattice {
    size_t columns = 0;
    size_t rows = 0;

    // Nullopt when the points are no such lattice, or when a cell is folded, collapsed
    // or turned the other way from the rest: such a table was not touched in the order
    // of its targets, and no smooth surface through it describes a sensor.
    static std::optional<TableLattice> of(const std::vector<PacketPoint> &points);
};

}  // namespace korvex::driver
