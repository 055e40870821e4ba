#pragma once

#include <cstdint>

namespace korvex::bench {

// A point on a display in pixels, relative to its top left corner.
struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;
};

// One touch as the benchmark knows it: where on the display the finger was (a
// target or a test point) and the raw values the sensor reported.
struct Touch {
    ScreenPoint screen;
    int32_t rawX = 0;
    int32_t rawY = 0;
};

}  // namespace korvex::bench
