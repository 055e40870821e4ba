#pragma once

#include <cstdint>

namespace korvex::model {

enum TouchReportKind : int { kRawReport = 0, kLinearizedReport = 1 };

// The latest valid touch report of one kind, as the device model caches it.
struct TouchReport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t state = 0;
    bool valid = false;
};

}  // namespace korvex::model
