/*
 * Sends requests to the USB touch driver's device and keeps the controller count, list and current
 * ID read from it. usbDriverRequest turns the device's outcome into a link result, and the other
 * methods go through it. Selecting a controller reloads count and list first, so an index is
 * checked against the driver's present state.
 */
#include <algorithm>

#include "link/controllerlink.h"
#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "link/littleendian.h"
#include "platform/system/driverdevice.h"

namespace korvex::link {

int32_t ControllerLink::usbDriverRequest(uint32_t code, uint8_t *buffer, uint32_t &size) {
    // Works on a copy, so size changes only when the request succeeds; a null buffer transfers 0
    // bytes.
    uint32_t transferSize = buffer != nullptr ? size : 0;
    switch (driverDevice_.request(code, buffer, transferSize)) {
        case platform::DriverDevice::Result::Done:
            size = transferSize;
            return kLinkDone;
        case platform::DriverDevice::Result::CannotOpen:
            return kLinkDriverCannotOpen;
        case platform::DriverDevice::Result::Failed:
            break;
    }
    return kLinkRequestFailed;
}

// The result tells a failed request from a driver that reports no controllers; usbControllerCount_
// is 0 in both cases.
bool ControllerLink::readUsbControllerCount() {
    uint8_t buffer[4] = {};
    uint32_t size = sizeof buffer;
    const bool counted = usbDriverRequest(IOCTL_GET_CONTROLLER_COUNT, buffer, size) == kLinkDone;
    usbControllerCount_ = counted ? std::min(loadU32(buffer), kMostControllers) : 0;
    return counted;
}

uint32_t ControllerLink::usbControllerCount() {
    readUsbControllerCount();
    return usbControllerCount_;
}

uint32_t ControllerLink::loadUsbControllerList() {
    // Cleared first, so that a failed count or list request cannot leave an old list marked as
    // valid.
    usbListValid_ = false;
    if (readUsbControllerCount()) {
        usbControllerList_.fill(0);
        uint32_t listSize = kControllerListSize;
        usbListValid_ = usbDriverRequest(IOCTL_GET_CONTROLLER_LIST, usbControllerList_.data(),
                                         listSize) == kLinkDone;
    }
    return usbControllerCount_;
}

int32_t ControllerLink::selectUsbController(uint32_t index, bool findHidPath) {
    loadUsbControllerList();
    // Positions count from 1 behind the count byte: with a list of 1, 4, index 1 gives ID 4.
    const uint8_t position = static_cast<uint8_t>(index);
    if (!usbListValid_ || position > usbControllerList_[0]) {
        return kLinkExchangeFailed;
    }
    // Must be set before the path search, which compares this ID with each driver instance number.
    currentUsbControllerId_ = usbControllerList_[position];
    if (findHidPath) {
        findControllerHidPath();
    }
    uint8_t buffer[4];
    storeU32(buffer, currentUsbControllerId_);
    uint32_t size = sizeof buffer;
    return usbDriverRequest(IOCTL_SELECT_CONTROLLER, buffer, size);
}

}  // namespace korvex::link
