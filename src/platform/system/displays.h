#pragma once

#include <string>
#include <vector>

namespace korvex::platform {

struct DisplayRect {
    int left = 0;
    int top = 0;
    int right = 0;   // left + width
    int bottom = 0;  // top + height
};

struct DisplayInfo {
    std::string deviceName;  // the screen's name, such as DISPLAY2
    DisplayRect rectangle;   // geometry on the virtual desktop
    bool primary = false;
    int orientationDegrees = 0;  // current rotation: 0, 90, 180 or 270
};

// The monitors of the desktop, in the order the windowing system lists them.
class DisplaySource {
public:
    virtual ~DisplaySource() = default;
    virtual std::vector<DisplayInfo> displays() = 0;
    // The bounding rectangle of all displays.
    virtual DisplayRect virtualDesktop() = 0;
    // Double-click width in pixels and time in milliseconds from the style hints.
    virtual int doubleClickDistance() = 0;
    virtual int doubleClickTimeMs() = 0;
};

// Reads QGuiApplication's screens; needs a QGuiApplication.
class QtDisplaySource : public DisplaySource {
public:
    std::vector<DisplayInfo> displays() override;
    DisplayRect virtualDesktop() override;
    int doubleClickDistance() override;
    int doubleClickTimeMs() override;
};

}  // namespace korvex::platform
