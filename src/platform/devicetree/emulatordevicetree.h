#pragma once

#include <string>

#include "platform/devicetree/devicetree.h"

namespace korvex::platform {

// The emulator's device nodes, over its control socket with the verbs
// device_nodes, remove_device_node and rescan_device_nodes. Without a listening
// emulator the tree is empty, as a machine without the hardware has no nodes.
class EmulatorDeviceTree : public DeviceTree {
public:
    explicit EmulatorDeviceTree(std::string controlSocketPath);

    bool listNodes(std::vector<DeviceNode> &nodes, std::string &error) override;
    RemovalOutcome removeNode(const std::string &instanceId) override;
    bool rescan(std::string &error) override;

private:
    std::string socketPath_;
};

}  // namespace korvex::platform
