#pragma once

#include <string>

#include "platform/input/controllerdevice.h"

struct udev;
struct udev_device;

namespace korvex::platform::input {

// Reads what describeController needs about a HID device from udev: its properties, its
// USB device and its hidraw and input children. Children at or below `gone` are left
// out, since a device whose removal is being reported may still be in sysfs.
HidDeviceFacts readHidDeviceFacts(struct udev *context, udev_device *hidDevice,
                                  const std::string &gone);

}  // namespace korvex::platform::input
