#include "platform/devicetree/emulatordevicetree.h"

#include <QJsonArray>

#include "platform/system/emulatorcontrol.h"

namespace korvex::platform {

namespace {

std::vector<std::string> textList(const QJsonValue &value) {
    std::vector<std::string> texts;
    for (const QJsonValue &entry : value.toArray()) {
        texts.push_back(entry.toString().toStdString());
    }
    return texts;
}

DeviceNode nodeOf(const QJsonObject &json) {
    DeviceNode node;
    node.instanceId = json.value("instance").toString().toStdString();
    node.hardwareIds = textList(json.value("hardware_ids"));
    node.compatibleIds = textList(json.value("compatible_ids"));
    node.setupClass = json.value("class").toString().toStdString();
    node.description = json.value("description").toString().toStdString();
    node.driver = json.value("driver").toString().toStdString();
    node.present = json.value("present").toBool();
    return node;
}

QJsonObject verb(const char *name) {
    QJsonObject request;
    request["verb"] = name;
    return request;
}

}  // namespace

EmulatorDeviceTree::EmulatorDeviceTree(std::string controlSocketPath)
    : socketPath_(std::move(controlSocketPath)) {}

bool EmulatorDeviceTree::listNodes(std::vector<DeviceNode> &nodes, std::string &error) {
    ControlFailure failure = ControlFailure::None;
    const auto answer =
        callEmulatorControl(socketPath_, verb("device_nodes"), error, 30000, &failure);
    if (!answer) {
        return failure == ControlFailure::Unreachable;
    }
    for (const QJsonValue &entry : answer->value("nodes").toArray()) {
        nodes.push_back(nodeOf(entry.toObject()));
    }
    return true;
}

RemovalOutcome EmulatorDeviceTree::removeNode(const std::string &instanceId) {
    QJsonObject request = verb("remove_device_node");
    request["instance"] = QString::fromStdString(instanceId);
    RemovalOutcome outcome;
    const auto answer = callEmulatorControl(socketPath_, request, outcome.reason);
    if (answer) {
        outcome.result = answer->value("restart_needed").toBool()
                             ? RemovalResult::RemovedRestartNeeded
                             : RemovalResult::Removed;
    }
    return outcome;
}

bool EmulatorDeviceTree::rescan(std::string &error) {
    ControlFailure failure = ControlFailure::None;
    const auto answer =
        callEmulatorControl(socketPath_, verb("rescan_device_nodes"), error, 30000, &failure);
    return answer.has_value() || failure == ControlFailure::Unreachable;
}

}  // namespace korvex::platform
