#include <cctype>
#include <cstdlib>

#include "model/qwdriverinterface.h"

namespace korvex::model {

namespace {

constexpr size_t kDeviceNameCharacters = 49;

// Screens are named like DISPLAY2 here; the number that ends the name is the
// display's number, as the digits after \\.\DISPLAY are on Windows.
int32_t numberAtEndOf(const std::string &name) {
    size_t start = name.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) {
        --start;
    }
    return start == name.size() ? 0 : std::atoi(name.c_str() + start);
}

DisplayRecord makeDisplayRecord(const platform::DisplayInfo &display) {
    DisplayRecord record;
    record.deviceName = display.deviceName.substr(0, kDeviceNameCharacters);
    record.number = numberAtEndOf(record.deviceName);
    record.rectangle = display.rectangle;
    record.primary = display.primary;
    const int width = display.rectangle.right - display.rectangle.left;
    const int height = display.rectangle.bottom - display.rectangle.top;
    record.naturalOrientation = width > height ? 0 : 90;
    switch (display.orientationDegrees) {
        case 90:
        case 180:
        case 270:
            record.orientation = display.orientationDegrees;
            break;
        default:
            record.orientation = 0;
            break;
    }
    return record;
}

}  // namespace

void QWDriverInterface::refreshDisplayList() {
    displays_.clear();
    for (const platform::DisplayInfo &display : services_.displays.displays()) {
        displays_.push_back(makeDisplayRecord(display));
    }
    for (ControllerRecord &controller : controllers_) {
        controller.assigned = false;
    }
    const platform::DisplayRect desktop = services_.displays.virtualDesktop();
    for (DisplayRecord &display : displays_) {
        display.driverArea = computeDriverArea(display.rectangle, desktop);
        display.controllers.clear();
        // A substring test, so \\.\DISPLAY1 also claims a controller tied to DISPLAY10.
        for (size_t index = 0; index < controllers_.size(); ++index) {
            if (controllers_[index].displayText.find(display.deviceName) != std::string::npos) {
                display.controllers.push_back(static_cast<int32_t>(index));
                controllers_[index].assigned = true;
            }
        }
    }
}

const DisplayRecord *QWDriverInterface::displayRecord(int32_t index) const {
    if (index < 0 || index >= displayCount()) {
        return nullptr;
    }
    return &displays_[static_cast<size_t>(index)];
}

}  // namespace korvex::model
