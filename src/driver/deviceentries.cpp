#include "driver/deviceentries.h"

#include <cstdio>
#include <vector>

#include "platform/hive/registry.h"

namespace korvex::driver {

using platform::RegistryKey;
using platform::RegistryValue;

namespace {

constexpr const char *kUsbDevices = "SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_2B6F&PID_0001\\";
constexpr const char *kHidClass = "{745a17a0-74d3-11d0-b6fe-00a0c90f57da}";

RegistryValue multiString(const std::vector<std::string> &entries) {
    RegistryValue value;
    value.type = platform::registry_type::kMultiString;
    for (const std::string &entry : entries) {
        value.data.insert(value.data.end(), entry.begin(), entry.end());
        value.data.push_back(0);
    }
    value.data.push_back(0);
    return value;
}

}  // namespace

// The hash never starts with 0 so that the "&00" which ends the prefix inside a HID
// path cannot appear early.
UsbDeviceEntry UsbDeviceEntry::forId(uint32_t id) {
    UsbDeviceEntry entry;
    entry.id = id;
    char text[32];
    std::snprintf(text, sizeof text, "7&%08x&0", (0x1a2b3c4dU ^ (id * 0x9e3779b1U)) | 0x10000000U);
    entry.parentIdPrefix = text;
    std::snprintf(text, sizeof text, "6&%08x&0&%u",
                  (0x2c3d4e5fU ^ (id * 0x85ebca6bU)) | 0x10000000U, id);
    entry.instanceId = text;
    return entry;
}

std::string usbInstancePath(const std::string &instanceId) {
    return "USB\\VID_2B6F&PID_0001\\" + instanceId;
}

bool writeUsbDeviceKey(const platform::RegistryHive &hive, const UsbDeviceEntry &entry) {
    RegistryKey key;
    if (hive.createKey(kUsbDevices + entry.instanceId, key) != platform::registry_error::kSuccess) {
        return false;
    }
    // The driver reports the instance number behind the class as the controller ID.
    char driver[64];
    std::snprintf(driver, sizeof driver, "%s\\%04u", kHidClass, entry.id);
    bool written = true;
    auto set = [&](const char *name, const RegistryValue &value) {
        written = key.setValue(name, value) == platform::registry_error::kSuccess && written;
    };
    set("ParentIdPrefix", RegistryValue::string(entry.parentIdPrefix));
    set("Driver", RegistryValue::string(driver));
    set("Service", RegistryValue::string("korvexu"));
    set("HardwareID", multiString({"USB\\VID_2B6F&PID_0001&REV_0100", "USB\\VID_2B6F&PID_0001"}));
    return written;
}

}  // namespace korvex::driver
