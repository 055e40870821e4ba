#pragma once

#include <cstdint>

#include "driver/gridmapping.h"

namespace korvex::driver {

// Turns a touch screen's positions, in the units of its axis ranges, into the
// driver's raw 0..4095. A position outside its range is clamped to the range's edge
// and counted, since the device broke its own promise.
class RawScale {
public:
    struct Range {
        int minimum = 0;
        int maximum = 4095;
    };

    RawScale(Range x, Range y) : x_(x), y_(y) {}

    MappedPoint raw(int x, int y);
    // Positions outside the range since the last call.
    uint64_t takeOutOfRange();

private:
    int32_t scaled(int value, Range range);

    Range x_;
    Range y_;
    uint64_t outOfRange_ = 0;
};

}  // namespace korvex::driver
