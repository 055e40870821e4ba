/*
 * Finds which HID interface belongs to the current USB controller by matching interface paths
 * against the registry. findControllerHidPath takes an instance prefix from each interface and
 * tries it on the instances listed under the driver's Enum key; driverInstanceMatches decides on
 * each pair. currentUsbControllerId_ and usbControllerCount_ must be up to date before the search.
 * Without a match the stored path and the open handles stay as they are.
 */
#include <strings.h>

#include "link/controllerlink.h"
#include "link/hidpathtext.h"
#include "link/usbids.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/hive/registryoperation.h"

namespace korvex::link {

namespace {

// The values of this key are named "0", "1" and so on; each holds an instance path that is
// appended to kDeviceEnumKey to reach the device's own key.
const char *const kUsbDriverEnumKey = "SYSTEM\\CurrentControlSet\\Services\\korvexu\\Enum";
const char *const kDeviceEnumKey = "SYSTEM\\CurrentControlSet\\Enum";
constexpr uint32_t kValueDataLimit = 200;

// A string value as the registry functions hand it to a 200-byte buffer: cut at the
// first zero byte; nothing when the value is missing or does not fit.
std::optional<std::string> readText(const platform::RegistryKey &key, const std::string &name) {
    uint8_t buffer[kValueDataLimit] = {};
    uint32_t size = sizeof buffer;
    uint32_t type = 0;
    if (key.queryValue(name, &type, buffer, size) != platform::registry_error::kSuccess) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char *>(buffer), size);
    // Without a zero byte find gives npos, and substr then keeps the whole text.
    return text.substr(0, text.find('\0'));
}

}  // namespace

// Both tests must hold: ParentIdPrefix equals the prefix, ignoring case, and the number in the
// Driver value is the current controller's ID. A Driver value ending in \0003 matches only while
// currentUsbControllerId_ is 3. A missing key or value means no match.
bool ControllerLink::driverInstanceMatches(const std::string &instancePath,
                                           const std::string &prefix) const {
    platform::RegistryKey deviceKey;
    if (registry_.openKey(std::string(kDeviceEnumKey) + "\\" + instancePath,
                          platform::RegistryAccess::Read,
                          deviceKey) != platform::registry_error::kSuccess) {
        return false;
    }
    const std::optional<std::string> parentIdPrefix = readText(deviceKey, "ParentIdPrefix");
    if (!parentIdPrefix || strcasecmp(parentIdPrefix->c_str(), prefix.c_str()) != 0) {
        return false;
    }
    const std::optional<std::string> driver = readText(deviceKey, "Driver");
    if (!driver) {
        return false;
    }
    const std::optional<uint32_t> instanceNumber = driverInstanceNumber(*driver);
    return instanceNumber && *instanceNumber == currentUsbControllerId_;
}

// The interface list is reused as long as the same registry operation is current, so repeated
// searches inside one operation enumerate once. Operation number 0 is never treated as a match and
// enumerates afresh. The reference points at the member, which the next enumeration replaces.
const std::vector<platform::HidDeviceInfo> &ControllerLink::controllerInterfaces() {
    const uint64_t operation = platform::RegistryOperation::current();
    if (operation == 0 || operation != interfacesListedIn_) {
        controllerInterfaces_ = hid_.enumerate(kVendorId, kControllerProductId);
        interfacesListedIn_ = operation;
    }
    return controllerInterfaces_;
}

void ControllerLink::findControllerHidPath() {
    // Stays in scope for the whole search, since controllerInterfaces() ties its list to the
    // current operation.
    const platform::RegistryOperation hiveOperation;
    platform::RegistryKey enumKey;
    if (registry_.openKey(kUsbDriverEnumKey, platform::RegistryAccess::Read, enumKey) !=
        platform::registry_error::kSuccess) {
        return;
    }
    for (const platform::HidDeviceInfo &device : controllerInterfaces()) {
        std::optional<std::string> prefix = parentInstancePrefix(device.path);
        // A hidraw path (/dev/hidrawN) names no parent; the device's unique ID, which a
        // controller sets to its USB device's instance prefix, does.
        if (!prefix && !device.uniqueId.empty()) {
            prefix = device.uniqueId;
        }
        if (!prefix || device.path.size() > kMaxHidPathLength) {
            continue;
        }
        // With a count of 2 the values "0" and "1" are tried. An unreadable entry is skipped and
        // does not end the search; a count of 0 finds nothing.
        for (uint32_t entry = 0; entry < usbControllerCount_; ++entry) {
            const std::optional<std::string> instancePath =
                readText(enumKey, std::to_string(entry));
            if (instancePath && driverInstanceMatches(*instancePath, *prefix)) {
                controllerHidPath_ = device.path;
                // Handles still open may belong to the controller chosen before, so they are
                // closed together with the change of path.
                closeHidHandle();
                closeBootloaderHandle();
                return;
            }
        }
    }
}

}  // namespace korvex::link
