#include <QJsonArray>
#include <cctype>
#include <cstdio>

#include "world/devicenodes.h"

namespace korvex::emu {

namespace {

// Windows shows instance IDs in upper case whatever the scenario wrote.
std::string upper(std::string text) {
    for (char &character : text) {
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    return text;
}

std::string identifier(const char *bus, uint16_t productId) {
    char text[40];
    std::snprintf(text, sizeof text, "%s\\VID_2B6F&PID_%04X", bus, productId);
    return text;
}

std::string withRevision(const std::string &id, uint16_t revision) {
    char text[16];
    std::snprintf(text, sizeof text, "&REV_%04X", revision);
    return id + text;
}

QJsonArray textArray(const std::vector<std::string> &texts) {
    QJsonArray array;
    for (const std::string &text : texts) {
        array.append(QString::fromStdString(text));
    }
    return array;
}

}  // namespace

DeviceNodeIds deviceNodeIds(const ControllerSetup &setup, uint16_t productId, NodeLevel level) {
    const bool bootloader = productId == kBootloaderProduct;
    const uint16_t revision = bootloader ? 0x0001 : setup.hidVersion;
    DeviceNodeIds ids;
    if (level == NodeLevel::Usb) {
        const std::string id = identifier("USB", productId);
        ids.instanceId = id + "\\" + upper(setup.instanceId);
        ids.hardwareIds = {withRevision(id, revision), id};
        ids.compatibleIds = {"USB\\Class_03&SubClass_00&Prot_00", "USB\\Class_03&SubClass_00",
                             "USB\\Class_03"};
        ids.description = bootloader ? "KORVEX Boot Loader" : setup.productString;
        ids.driver = bootloader ? "HidUsb" : "korvexu";
        return ids;
    }
    const std::string id = identifier("HID", productId);
    ids.instanceId = id + "\\" + upper(setup.parentIdPrefix) + "&0000";
    ids.hardwareIds = {withRevision(id, revision), id, "HID_DEVICE_UP:FF00_U:0001"};
    ids.compatibleIds = {"HID_DEVICE"};
    ids.description = "HID-compliant vendor-defined device";
    ids.driver = "HidClass";
    return ids;
}

QJsonObject deviceNodeJson(const DeviceNodeIds &ids, bool present, int position) {
    QJsonObject json;
    json["instance"] = QString::fromStdString(ids.instanceId);
    json["hardware_ids"] = textArray(ids.hardwareIds);
    json["compatible_ids"] = textArray(ids.compatibleIds);
    json["class"] = "HIDClass";
    json["description"] = QString::fromStdString(ids.description);
    json["driver"] = QString::fromStdString(ids.driver);
    json["present"] = present;
    json["controller"] = position;
    return json;
}

}  // namespace korvex::emu
