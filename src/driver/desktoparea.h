#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "driver/gridmapping.h"

namespace korvex::driver {

// A point of the virtual desktop as fractions of its width and height (0..1).
struct DesktopPoint {
    double x = 0;
    double y = 0;
};

// A display's rectangle on the virtual desktop, as fractions of the desktop's width and
// height.
struct DesktopArea {
    double left = 0;
    double top = 0;
    double width = 1;
    double height = 1;

    // Where a pointer position (0..4095 over the display) lies on the desktop.
    DesktopPoint place(MappedPoint pointer) const {
        return DesktopPoint{left + width * pointer.x / 4095.0, top + height * pointer.y / 4095.0};
    }
};

// The display area the driver was sent: the display's share of the desktop in 1/4096
// and its left or top edge in 1/65536, for each axis. Nullopt while none was sent.
inline std::optional<DesktopArea> desktopAreaOf(const std::array<uint32_t, 6> &area) {
    if (area[0] == 0 || area[3] == 0) {
        return std::nullopt;
    }
    return DesktopArea{area[1] / 65536.0, area[4] / 65536.0, area[0] / 4096.0, area[3] / 4096.0};
}

}  // namespace korvex::driver
