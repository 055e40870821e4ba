#pragma once

#include <memory>
#include <vector>

#include "platform/devicetree/devicetree.h"

namespace korvex::platform {

// Several device trees as one: nodes in backend order, each removal sent to the
// backend that lists the node, a rescan of all of them.
class SystemDeviceTree : public DeviceTree {
public:
    explicit SystemDeviceTree(std::vector<std::unique_ptr<DeviceTree>> backends);

    bool listNodes(std::vector<DeviceNode> &nodes, std::string &error) override;
    RemovalOutcome removeNode(const std::string &instanceId) override;
    bool rescan(std::string &error) override;

private:
    std::vector<std::unique_ptr<DeviceTree>> backends_;
};

}  // namespace korvex::platform
