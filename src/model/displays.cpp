/*
 * Rebuilds the list of the desktop's displays and matches it against the controller list. Each
 * platform display becomes a record, which then gets its driver area and the indexes of the
 * controllers whose display text contains its device name. The same pass sets the assigned flags
 * that assignUnassignedControllers goes by, so the controller list has to be current before
 * refreshDisplayList runs.
 */
#include <cctype>
#include <cstdlib>

#include "model/controllerrecord.h"
#include "model/displayrecord.h"
#include "model/driverarea.h"
#include "model/qwdriverinterface.h"
#include "platform/system/displays.h"

namespace korvex::model {

namespace {

constexpr size_t kDeviceNameCharacters = 49;

// Screens are named like DISPLAY2 here; the number that ends the name is the
// display's number, as the digits after \\.\DISPLAY are on Windows.
int32_t numberAtEndOf(const std::string &name) {
    // Walks back over the digits at the end: DISPLAY12 stops before the 1 and gives 12. A name
    // that does not end in a digit gives 0.
    size_t start = name.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) {
        --start;
    }
    return start == name.size() ? 0 : std::atoi(name.c_str() + start);
}

DisplayRecord makeDisplayRecord(const platform::DisplayInfo &display) {
    DisplayRecord record;
    record.deviceName = display.deviceName.substr(0, kDeviceNameCharacters);
    // Read from the shortened name, so digits past the 49th character do not count.
    record.number = numberAtEndOf(record.deviceName);
    record.rectangle = display.rectangle;
    record.primary = display.primary;
    const int width = display.rectangle.right - display.rectangle.left;
    const int height = display.rectangle.bottom - display.rectangle.top;
    // A square display counts as 90, since its width is not greater than its height.
    record.naturalOrientation = width > height ? 0 : 90;
    switch (display.orientationDegrees) {
        case 90:
        case 180:
        case 270:
            record.orientation = display.orientationDegrees;
            break;
        // Anything but the three quarter turns, such as 45 or -90, is taken as unrotated.
        default:
            record.orientation = 0;
            break;
    }
    return record;
}

}  // namespace

void QWDriverInterface::refreshDisplayList() {
    displayState_.list.clear();
    for (const platform::DisplayInfo &display : services_.displays.displays()) {
        displayState_.list.push_back(makeDisplayRecord(display));
    }
    // The flags are cleared before matching; otherwise a controller whose display has gone would
    // still count as assigned.
    for (ControllerRecord &controller : selection_.list) {
        controller.assigned = false;
    }
    const platform::DisplayRect desktop = services_.displays.virtualDesktop();
    for (DisplayRecord &display : displayState_.list) {
        display.driverArea = computeDriverArea(display.rectangle, desktop);
        display.controllers.clear();
        // A substring test, so \\.\DISPLAY1 also claims a controller tied to DISPLAY10.
        for (size_t index = 0; index < selection_.list.size(); ++index) {
            if (selection_.list[index].displayText.find(display.deviceName) != std::string::npos) {
                display.controllers.push_back(static_cast<int32_t>(index));
                selection_.list[index].assigned = true;
            }
        }
    }
}

int32_t QWDriverInterface::displayCount() const {
    return static_cast<int32_t>(displayState_.list.size());
}

const DisplayRecord *QWDriverInterface::displayRecord(int32_t index) const {
    if (index < 0 || index >= displayCount()) {
        return nullptr;
    }
    // Points into the list, so it holds only until the next refreshDisplayList.
    return &displayState_.list[static_cast<size_t>(index)];
}

}  // namespace korvex::model
