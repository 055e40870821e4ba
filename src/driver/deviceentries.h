#pragma once

#include <cstdint>
#include <string>

namespace korvex::platform {
class RegistryHive;
}

namespace korvex::driver {

// What Plug and Play keeps in the hive about a USB controller, which the system reads
// to tie a controller's HID interface to the driver's controller ID.
struct UsbDeviceEntry {
    uint32_t id = 1;             // the controller ID the driver lists
    std::string instanceId;      // below Enum\USB\VID_2B6F&PID_0001
    std::string parentIdPrefix;  // the HID interface's instance begins with it

    // Instance and prefix derived from the ID alone: Windows derives them from the port
    // and a hash, and a stable function of the ID keeps the hive the same from run to run.
    static UsbDeviceEntry forId(uint32_t id);
};

// Its instance path in the USB driver's Enum list.
std::string usbInstancePath(const std::string &instanceId);
// Writes the device's key (ParentIdPrefix, Driver, Service, HardwareID); false when the
// hive cannot be written.
bool writeUsbDeviceKey(const platform::RegistryHive &hive, const UsbDeviceEntry &entry);

}  // namespace korvex::driver
