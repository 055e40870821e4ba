#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvex::platform {

// The version number of the HID device behind a hidraw node (/dev/hidrawN), as a
// Windows HID attribute gives it. hidapi takes its release number from the USB device
// above the HID device (bcdDevice) and says 0 when there is none, as for a device made
// through /dev/uhid; such a device's version shows on its input devices. None when the
// device has neither. `sysfs` is where the kernel's class folders lie (tests give a
// tree of their own).
// The version of a HID device folder's input devices (the first that has one): what the
// kernel was told of a HID device without a USB device above it.
std::optional<uint16_t> inputDeviceVersion(const std::string &hidDeviceFolder);

std::optional<uint16_t> hidrawVersion(const std::string &hidrawPath, uint16_t releaseNumber,
                                      const std::string &sysfs = "/sys");

}  // namespace korvex::platform
