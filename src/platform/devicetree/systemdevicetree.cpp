#include "platform/devicetree/systemdevicetree.h"

#include <strings.h>

#include "platform/devicetree/emulatordevicetree.h"
#include "platform/devicetree/sysfsdevicetree.h"
#include "platform/system/paths.h"

namespace korvex::platform {

SystemDeviceTree::SystemDeviceTree(std::vector<std::unique_ptr<DeviceTree>> backends)
    : backends_(std::move(backends)) {}

bool SystemDeviceTree::listNodes(std::vector<DeviceNode> &nodes, std::string &error) {
    for (const auto &backend : backends_) {
        if (!backend->listNodes(nodes, error)) {
            return false;
        }
    }
    return true;
}

RemovalOutcome SystemDeviceTree::removeNode(const std::string &instanceId) {
    for (const auto &backend : backends_) {
        std::vector<DeviceNode> nodes;
        std::string ignored;
        backend->listNodes(nodes, ignored);
        for (const DeviceNode &node : nodes) {
            if (::strcasecmp(node.instanceId.c_str(), instanceId.c_str()) == 0) {
                return backend->removeNode(instanceId);
            }
        }
    }
    return RemovalOutcome{RemovalResult::Failed, "no device node " + instanceId};
}

// Every backend is scanned even when one fails, as Plug and Play goes on past a
// device it cannot start.
bool SystemDeviceTree::rescan(std::string &error) {
    bool done = true;
    for (const auto &backend : backends_) {
        std::string backendError;
        if (!backend->rescan(backendError)) {
            error = error.empty() ? backendError : error + "; " + backendError;
            done = false;
        }
    }
    return done;
}

std::unique_ptr<DeviceTree> makeSystemDeviceTree() {
    std::vector<std::unique_ptr<DeviceTree>> backends;
    backends.push_back(std::make_unique<SysfsDeviceTree>(sysfsRoot(), deauthorizedDevicesPath()));
    backends.push_back(std::make_unique<EmulatorDeviceTree>(emulatorControlSocketPath()));
    return std::make_unique<SystemDeviceTree>(std::move(backends));
}

}  // namespace korvex::platform
