/*
 * Scales each axis linearly from its own range to 0..4095 and counts clamped values until the
 * count is collected, which resets it.
 */
#include "driver/korvexd/rawscale.h"

#include <algorithm>
#include <utility>

namespace korvex::driver {

MappedPoint RawScale::raw(int x, int y) {
    return MappedPoint{scaled(x, x_), scaled(y, y_)};
}

uint64_t RawScale::takeOutOfRange() {
    return std::exchange(outOfRange_, 0);
}

int32_t RawScale::scaled(int value, Range range) {
    const int low = std::min(range.minimum, range.maximum);
    const int high = std::max(range.minimum, range.maximum);
    if (value < low || value > high) {
        ++outOfRange_;
        value = std::clamp(value, low, high);
    }
    // A range of a single value would divide by zero below.
    if (high == low) {
        return 0;
    }
    // In 64 bits: a range may span the whole int.
    const int64_t offset = int64_t{value} - low;
    const int64_t span = int64_t{high} - low;
    // Adding half the span rounds to nearest: in 0..1023, 512 gives 2097151 / 1023 = 2050.
    return static_cast<int32_t>((offset * 4095 + span / 2) / span);
}

}  // namespace korvex::driver
