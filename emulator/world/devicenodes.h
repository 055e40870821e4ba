#pragma once

#include <QJsonObject>
#include <cstdint>
#include <string>
#include <vector>

#include "setup/controllersetup.h"

namespace korvex::emu {

inline constexpr uint16_t kInterfaceProduct = 0x0001;
inline constexpr uint16_t kBootloaderProduct = 0xB007;

// Each appearance of a USB controller (as product 0x0001, or 0xB007 in its boot
// loader) leaves two device nodes: the USB device and the HID interface below it.
enum class NodeLevel { Usb, Hid };

struct DeviceNodeIds {
    std::string instanceId;  // USB\VID_2B6F&PID_0001\6&1A2B3C4D&0&1
    std::vector<std::string> hardwareIds;
    std::vector<std::string> compatibleIds;
    std::string description;
    std::string driver;
};

// The identifiers Windows gives the node; the HID interface's instance is the USB
// device's ParentIdPrefix and its first collection, as in its HID path.
DeviceNodeIds deviceNodeIds(const ControllerSetup &setup, uint16_t productId, NodeLevel level);

// {"instance", "hardware_ids", "compatible_ids", "class", "description", "driver",
//  "present", "controller"}
QJsonObject deviceNodeJson(const DeviceNodeIds &ids, bool present, int position);

}  // namespace korvex::emu
