#pragma once

#include <cstdint>

namespace korvex::model {

// One target of a calibration: raw touch coordinates, or after placement the
// target's screen position, with the location code it stands for.
struct PointRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t state = 0;
    int32_t spare = 0;
    int32_t code = 0;  // location code in the low byte
};
static_assert(sizeof(PointRecord) == 20);

// The calibration screen holds at most this many records.
inline constexpr int kMaxPointRecords = 255;

}  // namespace korvex::model
