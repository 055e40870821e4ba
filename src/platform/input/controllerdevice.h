#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvex::platform::input {

inline constexpr uint16_t kControllerVendorId = 0x2B6F;
inline constexpr uint16_t kControllerProductId = 0x0001;

// One KORVEX USB controller as the kernel shows it: its HID device in sysfs and the
// device nodes the kernel made for it.
struct ControllerDevice {
    std::string syspath;     // the HID device (…/0003:2B6F:0001.000N)
    std::string hidrawNode;  // /dev/hidrawN; empty until the kernel made it
    std::string touchNode;   // /dev/input/eventN of its touch screen; empty until made
    std::string name;        // HID_NAME: for USB the manufacturer and product strings
    uint16_t bus = 0;        // 3 for USB, also for devices made through /dev/uhid
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;  // the USB device's bcdDevice, else the input device's version
    // Stays the same while the controller stays on the same port: the USB device's
    // bus-port name (1-2.3) when there is a USB device, else the HID device's phys text,
    // its unique text, or at last its sysfs name.
    std::string port;
    bool viaUsb = false;  // false for a device without a USB parent (made through /dev/uhid)

    bool operator==(const ControllerDevice &) const = default;
};

// What udev tells about one input device below a HID device (its uevent properties).
struct InputDeviceFacts {
    std::string name;        // NAME, without the quotes the kernel puts around it
    std::string eventNode;   // DEVNAME of its eventN child; empty when it has none yet
    std::string product;     // PRODUCT: bus/vendor/product/version in hex
    std::string properties;  // PROP: the INPUT_PROP_* bit mask as sysfs prints it
    std::string absolute;    // ABS: the ABS_* bit mask
};

// What udev tells about one HID device, gathered so that the decision about it needs
// no libudev.
struct HidDeviceFacts {
    std::string syspath;
    std::string sysname;
    std::string hidId;  // HID_ID: bus:vendor:product in hex
    std::string hidName;
    std::string hidPhys;
    std::string hidUniq;
    // The USB device above the HID device, when there is one.
    std::optional<std::string> usbSysname;
    std::optional<std::string> usbBcdDevice;
    std::vector<std::string> hidrawNodes;
    std::vector<InputDeviceFacts> inputs;
};

// The controller the facts describe, or nothing when they describe another device (other
// vendor or product, the boot loader's 0xB007, an unreadable HID_ID).
std::optional<ControllerDevice> describeController(const HidDeviceFacts &facts);

// Whether a bit mask as sysfs prints it ("3 0 1000000", words of an unsigned long,
// most significant first) has the bit set.
bool bitmaskHasBit(const std::string &mask, unsigned bit);

}  // namespace korvex::platform::input
