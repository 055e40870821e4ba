#include "model/driverarea.h"

namespace korvex::model {

DriverArea computeDriverArea(const platform::DisplayRect &display,
                             const platform::DisplayRect &virtualDesktop) {
    const int width = display.right - display.left;
    const int height = display.bottom - display.top;
    const int desktopWidth = virtualDesktop.right - virtualDesktop.left;
    const int desktopHeight = virtualDesktop.bottom - virtualDesktop.top;
    if (desktopWidth <= 0 || desktopHeight <= 0) {
        return {};
    }
    // The shares are single precision and the origins double precision with the
    // quotient taken first: the driver expects exactly the values this gives.
    const float widthShare = static_cast<float>(static_cast<double>(width) / desktopWidth);
    const float heightShare = static_cast<float>(static_cast<double>(height) / desktopHeight);
    const int32_t x0 =
        static_cast<int32_t>((4096.0 / desktopWidth) * (display.left - virtualDesktop.left));
    const int32_t y0 =
        static_cast<int32_t>((display.top - virtualDesktop.top) * (4096.0 / desktopHeight));
    return {static_cast<int32_t>(4096 * widthShare),  x0 * 16, x0 * 16 + width * 16,
            static_cast<int32_t>(4096 * heightShare), y0 * 16, y0 * 16 + height * 16};
}

}  // namespace korvex::model
