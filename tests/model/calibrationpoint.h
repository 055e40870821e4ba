#pragma once

#include <cstdint>

#include "model/pointrecord.h"

namespace korvex::test {

// A point record as a calibration hands it over: location code and raw values.
inline model::PointRecord calibrationPoint(int32_t code, int32_t x, int32_t y) {
    model::PointRecord record;
    record.code = code;
    record.x = x;
    record.y = y;
    return record;
}

}  // namespace korvex::test
