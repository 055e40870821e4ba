#pragma once

#include <array>
#include <cstdint>

#include "platform/system/displays.h"

namespace korvex::model {

// The six values IOCTL_SET_DISPLAY_AREA carries: the display's share of the
// virtual desktop's width in 1/4096 units, its left and right edges in 1/65536 of
// the desktop, then the same for the height, top and bottom.
using DriverArea = std::array<int32_t, 6>;

DriverArea computeDriverArea(const platform::DisplayRect &display,
                             const platform::DisplayRect &virtualDesktop);

}  // namespace korvex::model
