#include "link/controllerlink.h"

#include "link/usbids.h"
#include "platform/hid/hid.h"

namespace korvex::link {

// The four collaborators are kept as references, so they must outlive the link.
ControllerLink::ControllerLink(const platform::RegistryHive &registry,
                               platform::DriverDevice &driverDevice, platform::Hid &hid,
                               platform::Sleeper &sleeper)
    : registry_(registry), driverDevice_(driverDevice), hid_(hid), sleeper_(sleeper) {}

ControllerLink::~ControllerLink() = default;

void ControllerLink::setControllerHidPath(const std::string &path) {
    // A cut path could name another device, so one that does not fit is not kept.
    controllerHidPath_ = path.size() <= kMaxHidPathLength ? path : std::string();
}

bool ControllerLink::openHidHandle() {
    // An open handle is reused without comparing path or mode, so whoever changes the path must
    // call closeHidHandle for the change to take effect.
    if (hidHandle_) {
        return true;
    }
    if (controllerHidPath_.empty()) {
        return false;
    }
    // The two handles are never open together.
    closeBootloaderHandle();
    hidHandle_ =
        hid_.openPath(controllerHidPath_, featureOnlyOpen_ ? platform::HidOpenMode::FeatureOnly
                                                           : platform::HidOpenMode::ReadWrite);
    return hidHandle_ != nullptr;
}

void ControllerLink::closeHidHandle() {
    hidHandle_.reset();
}

void ControllerLink::closeBootloaderHandle() {
    bootloaderHandle_.reset();
}

size_t ControllerLink::hidDeviceCount(uint16_t productId) {
    return hid_.enumerate(kVendorId, productId).size();
}

std::string ControllerLink::hidDevicePath(uint16_t productId, size_t position) {
    // A position holds only for this listing; one past its end gives an empty path.
    const std::vector<platform::HidDeviceInfo> devices = hid_.enumerate(kVendorId, productId);
    return position < devices.size() ? devices[position].path : std::string();
}

}  // namespace korvex::link
