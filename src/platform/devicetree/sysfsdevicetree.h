#pragma once

#include <string>
#include <vector>

#include "platform/devicetree/deauthorizationrecord.h"
#include "platform/devicetree/devicetree.h"

namespace korvex::platform {

// Real USB devices and their HID interfaces from Linux sysfs, named as Windows
// would name them: USB\VID_vvvv&PID_pppp\<bus-port> with the hardware IDs
// USB\VID_vvvv&PID_pppp&REV_rrrr and USB\VID_vvvv&PID_pppp, and each HID device
// below it as HID\VID_vvvv&PID_pppp\<hid device name>, as are HID devices with no USB
// device above them (made through /dev/uhid, or on another bus); those cannot be
// removed. Removing a node
// deauthorises its USB device (or, for a HID node, its USB interface) through the
// `authorized` attribute, which the kernel lets only root change; the rescan
// authorises what the removals deauthorised.
class SysfsDeviceTree : public DeviceTree {
public:
    SysfsDeviceTree(std::string root, std::string recordPath);

    bool listNodes(std::vector<DeviceNode> &nodes, std::string &error) override;
    RemovalOutcome removeNode(const std::string &instanceId) override;
    bool rescan(std::string &error) override;

private:
    struct Entry {
        DeviceNode node;
        std::string authorizedPath;  // relative to the root; empty: not removable
    };
    bool scan(std::vector<Entry> &entries, std::string &error) const;
    void scanDevice(const std::string &name, std::vector<Entry> &entries) const;
    void scanHidWithoutUsb(std::vector<Entry> &entries) const;

    std::string root_;
    DeauthorizationRecord record_;
};

}  // namespace korvex::platform
