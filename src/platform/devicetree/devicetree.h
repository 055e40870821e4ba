#pragma once

#include <memory>
#include <string>
#include <vector>

namespace korvex::platform {

// A device node with the identifiers Windows would give it, so that device
// templates written for Windows match it unchanged.
struct DeviceNode {
    std::string instanceId;                // USB\VID_2B6F&PID_0001\6&1A2B3C4D&0&1
    std::vector<std::string> hardwareIds;  // most specific first
    std::vector<std::string> compatibleIds;
    std::string setupClass;  // "USB", "HIDClass"
    std::string description;
    std::string driver;  // the bound driver; empty when none
    // False for a node kept from an earlier attachment of a device that is gone.
    bool present = false;
};

enum class RemovalResult { Removed, RemovedRestartNeeded, Failed };

struct RemovalOutcome {
    RemovalResult result = RemovalResult::Failed;
    std::string reason;  // why it failed
};

// The tree of device nodes that Plug and Play keeps, present devices and ones that
// were attached before.
class DeviceTree {
public:
    virtual ~DeviceTree() = default;

    // Every node, present or not; false with the reason when the tree cannot be read.
    virtual bool listNodes(std::vector<DeviceNode> &nodes, std::string &error) = 0;
    // Removes the node whose instance ID equals this one without regard to case; an
    // attached device stays gone until a rescan finds it again.
    virtual RemovalOutcome removeNode(const std::string &instanceId) = 0;
    // Finds the attached devices whose nodes were removed again.
    virtual bool rescan(std::string &error) = 0;
};

// Linux sysfs (sysfsRoot()) for real devices, then the emulator's nodes when an
// emulator is listening; removals go to the backend that lists the node.
std::unique_ptr<DeviceTree> makeSystemDeviceTree();

}  // namespace korvex::platform
