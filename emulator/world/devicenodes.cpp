// The device nodes Plug and Play keeps for the USB controllers: present ones, and
// those of controllers that were attached before. A removed node of an attached
// controller takes the device away from its driver and the HID hub until a rescan
// finds it again.
#include "world/devicenodes.h"

#include <strings.h>
#include <QJsonArray>

#include "platform/hive/registry.h"
#include "world/world.h"

namespace korvex::emu {

namespace {

constexpr const char *kEnumKey = "SYSTEM\\CurrentControlSet\\Enum\\";

}  // namespace

uint16_t World::productOf(const EmulatedController &controller) {
    return controller.inBootloader() ? kBootloaderProduct : kInterfaceProduct;
}

void World::noteIdentity(const EmulatedController &controller) {
    if (controller.kind() != ControllerKind::Usb || !controller.plugged()) {
        return;
    }
    const auto known = arrivedAs_.find(controller.position());
    if (known == arrivedAs_.end() || known->second != productOf(controller)) {
        addNodes(controller);
    }
}

void World::addNodes(const EmulatedController &controller) {
    const std::pair<int, uint16_t> key{controller.position(), productOf(controller)};
    usbNodes_.insert(key);
    hidNodes_.insert(key);
    arrivedAs_[controller.position()] = key.second;
}

bool World::usbNodeActive(const EmulatedController &controller) {
    noteIdentity(controller);
    return controller.plugged() &&
           usbNodes_.count({controller.position(), productOf(controller)}) != 0;
}

bool World::hidNodeActive(const EmulatedController &controller) {
    return usbNodeActive(controller) &&
           hidNodes_.count({controller.position(), productOf(controller)}) != 0;
}

void World::arrived(EmulatedController &controller) {
    if (controller.kind() == ControllerKind::Usb) {
        addNodes(controller);
    }
    writeDriverList(controller.kind());
    writeDeviceKey(controller);
    driverOf(controller.kind()).driver.loadStoredSettings(controller);
}

void World::stopped(EmulatedController &controller) {
    controller.calibrationMode = false;
    controller.touch.down = false;
    writeDriverList(controller.kind());
    inputArrived_.notify_all();
}

QJsonArray World::deviceNodesLocked() {
    for (const auto &controller : controllers_) {
        noteIdentity(*controller);
    }
    QJsonArray nodes;
    for (const auto &controller : controllers_) {
        const int position = controller->position();
        for (const uint16_t product : {kInterfaceProduct, kBootloaderProduct}) {
            const bool current = controller->plugged() && productOf(*controller) == product;
            const bool usbExists = usbNodes_.count({position, product}) != 0;
            if (usbExists) {
                nodes.append(
                    deviceNodeJson(deviceNodeIds(controller->setup(), product, NodeLevel::Usb),
                                   current, position));
            }
            if (hidNodes_.count({position, product}) != 0) {
                nodes.append(
                    deviceNodeJson(deviceNodeIds(controller->setup(), product, NodeLevel::Hid),
                                   current && usbExists, position));
            }
        }
    }
    return nodes;
}

QJsonArray World::deviceNodes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return deviceNodesLocked();
}

bool World::removeDeviceNode(const std::string &instanceId, std::string &error) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto &controller : controllers_) {
        noteIdentity(*controller);
    }
    for (const auto &controller : controllers_) {
        for (const uint16_t product : {kInterfaceProduct, kBootloaderProduct}) {
            const std::pair<int, uint16_t> key{controller->position(), product};
            for (const NodeLevel level : {NodeLevel::Usb, NodeLevel::Hid}) {
                std::set<std::pair<int, uint16_t>> &nodes =
                    level == NodeLevel::Usb ? usbNodes_ : hidNodes_;
                const DeviceNodeIds ids = deviceNodeIds(controller->setup(), product, level);
                if (nodes.count(key) == 0 ||
                    ::strcasecmp(ids.instanceId.c_str(), instanceId.c_str()) != 0) {
                    continue;
                }
                const bool wasActive = level == NodeLevel::Usb ? usbNodeActive(*controller)
                                                               : hidNodeActive(*controller);
                nodes.erase(key);
                if (level == NodeLevel::Usb) {
                    // Removal deletes the device's key; the driver's parameters stay.
                    hive_.deleteKey(kEnumKey + ids.instanceId);
                }
                if (wasActive) {
                    controller->invalidateHandles();
                    if (level == NodeLevel::Usb) {
                        stopped(*controller);
                    }
                }
                return true;
            }
        }
    }
    error = "no device node " + instanceId;
    return false;
}

// Attached controllers come back as they are now; a controller that is gone
// leaves nothing to find.
int World::rescanDeviceNodes() {
    std::lock_guard<std::mutex> lock(mutex_);
    int restarted = 0;
    for (const auto &controller : controllers_) {
        if (controller->rescan()) {
            deviceChanged(*controller);
            ++restarted;
        }
        if (controller->kind() != ControllerKind::Usb || !controller->plugged()) {
            continue;
        }
        const std::pair<int, uint16_t> key{controller->position(), productOf(*controller)};
        if (usbNodes_.count(key) == 0) {
            arrived(*controller);
        } else {
            hidNodes_.insert(key);
        }
    }
    return restarted;
}

}  // namespace korvex::emu
