/*
 * Ties controllers to displays through driver requests, and finds the controller of a display that
 * reports the most activity. An assignment selects the controller, sends it the display's area and
 * name, and marks the change as pending; commitSettings later has it saved and applied. The
 * requests go to whichever controller is selected, so selecting comes first, and the selection
 * stays moved afterwards.
 */
#include <algorithm>
#include <cstring>

#include "link/driverbuffers.h"
#include "link/ioctlcodes.h"
#include "model/controllerrecord.h"
#include "model/displayrecord.h"
#include "model/driverarea.h"
#include "model/qwdriverinterface.h"

namespace korvex::model {

namespace {
constexpr size_t kDisplayNameRequestSize = 50;
constexpr size_t kUnassignRequestSize = 200;
const char *const kUnassigned = "Unassigned";
}  // namespace

void QWDriverInterface::assignControllerToDisplay(int32_t controllerIndex, int32_t displayIndex) {
    selectController(controllerIndex, false, true);
    const DisplayRecord *display = displayRecord(displayIndex);
    if (display == nullptr) {
        // Unassigning is stored at once; there is nothing for a later commit to do.
        uint8_t name[kUnassignRequestSize] = {};
        // The rest of the buffer stays zero, which ends the name; all 200 bytes are sent.
        std::memcpy(name, kUnassigned, std::strlen(kUnassigned));
        uint32_t size = sizeof name;
        driverRequest(link::IOCTL_SET_DISPLAY_NAME, name, size);
        uint32_t none = 0;
        driverRequest(link::IOCTL_SAVE_DISPLAY, nullptr, none);
        return;
    }
    link::DisplayAreaBuffer area;
    static_assert(link::DisplayAreaBuffer::kValueCount == std::tuple_size_v<DriverArea>);
    for (size_t i = 0; i < display->driverArea.size(); ++i) {
        area.setValue(i, static_cast<uint32_t>(display->driverArea[i]));
    }
    uint32_t areaSize = area.kSize;
    driverRequest(link::IOCTL_SET_DISPLAY_AREA, area.data(), areaSize);
    // One byte of the 50 stays zero so the driver always finds the name's end.
    uint8_t name[kDisplayNameRequestSize] = {};
    std::memcpy(name, display->deviceName.data(),
                std::min(display->deviceName.size(), sizeof name - 1));
    uint32_t nameSize = sizeof name;
    driverRequest(link::IOCTL_SET_DISPLAY_NAME, name, nameSize);
    displayState_.assignmentPending = true;
    refreshLists();
}

void QWDriverInterface::commitDisplayAssignment() {
    uint32_t none = 0;
    driverRequest(link::IOCTL_SAVE_DISPLAY, nullptr, none);
    // The size is passed by reference and the first request may have changed it, so it is set to 0
    // again.
    none = 0;
    driverRequest(link::IOCTL_APPLY_DISPLAY, nullptr, none);
    refreshLists();
}

// Acts only when there is exactly one display, as only then is the choice clear. With none or
// several, the first unassigned controller ends the loop with false; when all are assigned the
// result is true for any number of displays.
bool QWDriverInterface::assignUnassignedControllers() {
    for (int32_t index = 0; index < controllerCount(); ++index) {
        if (selection_.list[static_cast<size_t>(index)].assigned) {
            continue;
        }
        if (displayCount() != 1) {
            return false;
        }
        // The refresh inside the assignment rebuilds the list; the index keeps
        // naming the same controller since the driver lists do not change here.
        assignControllerToDisplay(index, 0);
    }
    return true;
}

// The returned index means something only when activity is not 0, since 0 is also returned for an
// unknown display or when no controller reports any. The display's last controller is left
// selected.
int32_t QWDriverInterface::bestControllerOfDisplay(int32_t displayIndex, uint32_t &activity) {
    activity = 0;
    int32_t best = 0;
    const DisplayRecord *display = displayRecord(displayIndex);
    if (display == nullptr) {
        return best;
    }
    // The assignment's refreshes cannot run in here, so the list stays valid.
    const std::vector<int32_t> controllers = display->controllers;
    for (int32_t controllerIndex : controllers) {
        selectController(controllerIndex, false, true);
        link::WordBuffer answer;
        uint32_t size = answer.kSize;
        driverRequest(link::IOCTL_GET_ACTIVITY, answer.data(), size);
        const uint32_t value = answer.value();
        // Only a greater value replaces the best, so of the answers 5, 9 and 9 the first 9 wins.
        if (value > activity) {
            activity = value;
            best = controllerIndex;
        }
    }
    return best;
}

int32_t QWDriverInterface::displayToPreselect() {
    int32_t preselect = -1;
    for (int32_t index = 0; index < displayCount(); ++index) {
        uint32_t activity = 0;
        bestControllerOfDisplay(index, activity);
        // A later display replaces an earlier one: with activity on displays 0 and 2 the result is
        // 2. Without any activity it stays -1.
        if (activity != 0) {
            preselect = index;
        }
    }
    return preselect;
}

}  // namespace korvex::model
