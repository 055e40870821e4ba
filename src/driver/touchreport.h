#pragma once

#include <cstdint>

#include "driver/gridmapping.h"

namespace korvex::driver {

// Bits of a touch report's state word.
namespace touch_state {
inline constexpr uint32_t kTouching = 0x0001;   // finger on the glass; 0 for the lift-off
inline constexpr uint32_t kTouchDown = 0x0002;  // the first report of a touch
inline constexpr uint32_t kAlreadyRead = 0x8000;
}  // namespace touch_state

struct TouchReport {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t state = 0;
};

// The finger on one controller and the reports the driver made of it. Each kind of
// report is handed out once; `...HandedOut` is the sequence number last read.
struct TouchState {
    int32_t x = 0;  // raw
    int32_t y = 0;
    bool down = false;
    uint64_t sequence = 0;  // counts reports made
    TouchReport raw;
    TouchReport linearized;
    uint64_t rawHandedOut = 0;
    uint64_t linearizedHandedOut = 0;
    // Where the driver last put the pointer: linearized, then calibrated, 0..4095
    // over its display. It stays put while the controller is in calibration mode.
    MappedPoint pointer;
};

}  // namespace korvex::driver
