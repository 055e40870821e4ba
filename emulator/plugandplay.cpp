// The entries Windows and the drivers keep in the hive about the controllers.
#include <cstdio>

#include "driversettings.h"
#include "platform/registry.h"
#include "world.h"

namespace korvex::emu {

using platform::RegistryKey;
using platform::RegistryValue;

namespace {

constexpr const char *kUsbEnum = "SYSTEM\\CurrentControlSet\\Services\\korvexu\\Enum";
constexpr const char *kSerialEnum = "SYSTEM\\CurrentControlSet\\Services\\korvexs\\Enum";
// Both device prefixes end in a backslash, so appending an instance ID gives the full key of one
// device.
constexpr const char *kUsbDevices = "SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_2B6F&PID_0001\\";
constexpr const char *kSerialDevices = "SYSTEM\\CurrentControlSet\\Enum\\Root\\KORVEXS\\";
constexpr const char *kHidClass = "{745a17a0-74d3-11d0-b6fe-00a0c90f57da}";
constexpr const char *kHidInterfaceClass = "{4d1e55b2-f16f-11cf-88cb-001111000030}";

std::string usbInstancePath(const ControllerSetup &setup) {
    return "USB\\VID_2B6F&PID_0001\\" + setup.instanceId;
}

// Pads to four digits, so ID 7 becomes "0007"; a longer number is kept whole. The driver list and
// the device key both use this text and must agree on it.
std::string serialInstanceId(const ControllerSetup &setup) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u", setup.id);
    return text;
}

// Each entry ends in a zero byte and one more zero ends the list: "AB" and "C" become 41 42 00 43
// 00 00 in hex.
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

// Serial controllers are numbered by their driver index, USB ones by the unit in their setup. The
// number is in hexadecimal, so serial index 10 gives "KorvexsA".
std::string World::parametersKeyOf(const EmulatedController &controller) {
    char text[200];
    if (controller.kind() == ControllerKind::Serial) {
        std::snprintf(text, sizeof text,
                      "SYSTEM\\CurrentControlSet\\Services\\Korvexs\\Korvexs%X\\parameters",
                      static_cast<unsigned>(driverIndexOf(controller)));
    } else {
        std::snprintf(text, sizeof text,
                      "SYSTEM\\CurrentControlSet\\Services\\Korvexu\\Korvexu%X\\parameters",
                      controller.setup().unit);
    }
    return text;
}

// The product part follows the controller's current mode, so the path changes when it enters or
// leaves the boot loader.
std::string World::hubPathOf(const EmulatedController &controller) const {
    const char *product = controller.inBootloader() ? "b007" : "0001";
    return std::string("\\\\?\\hid#vid_2b6f&pid_") + product + "#" +
           controller.setup().parentIdPrefix + "&0000#" + kHidInterfaceClass;
}

void World::writeDriverList(ControllerKind kind) {
    const char *enumKey = kind == ControllerKind::Serial ? kSerialEnum : kUsbEnum;
    // The list is the driver's own: a fresh key drops entries of a longer old list.
    hive_.deleteKey(enumKey);
    // Tested after the deletion, so a driver that is not present ends up with no list at all.
    if (!driverOf(kind).setup.present) {
        return;
    }
    RegistryKey key;
    if (hive_.createKey(enumKey, key) != platform::registry_error::kSuccess) {
        std::fprintf(stderr, "korvex-emu: cannot write %s to the hive\n", enumKey);
        return;
    }
    const std::vector<EmulatedController *> served = servedBy(kind);
    for (size_t i = 0; i < served.size(); ++i) {
        const ControllerSetup &setup = served[i]->setup();
        const std::string instancePath = kind == ControllerKind::Serial
                                             ? "Root\\KORVEXS\\" + serialInstanceId(setup)
                                             : usbInstancePath(setup);
        // Values are named by position in the served list: two controllers give "0" and "1", with
        // Count and NextInstance both 2.
        key.setValue(std::to_string(i), RegistryValue::string(instancePath));
    }
    key.setValue("Count", RegistryValue::dword(static_cast<uint32_t>(served.size())));
    key.setValue("NextInstance", RegistryValue::dword(static_cast<uint32_t>(served.size())));
}

// Writes what identifies one device. A serial device gets just its service name; a USB device also
// gets the parent prefix, driver instance and hardware IDs. If the key cannot be created, nothing
// is written and no error is reported.
void World::writeDeviceKey(const EmulatedController &controller) {
    const ControllerSetup &setup = controller.setup();
    RegistryKey key;
    if (setup.kind == ControllerKind::Serial) {
        if (hive_.createKey(kSerialDevices + serialInstanceId(setup), key) ==
            platform::registry_error::kSuccess) {
            key.setValue("Service", RegistryValue::string("korvexs"));
        }
        return;
    }
    if (hive_.createKey(kUsbDevices + setup.instanceId, key) !=
        platform::registry_error::kSuccess) {
        return;
    }
    // The driver reports the instance number behind the class as the controller ID.
    char driver[64];
    // ID 3 ends the text in "\0003". The class takes 38 characters, so even a ten-digit ID fits
    // the buffer.
    std::snprintf(driver, sizeof driver, "%s\\%04u", kHidClass, setup.id);
    key.setValue("ParentIdPrefix", RegistryValue::string(setup.parentIdPrefix));
    key.setValue("Driver", RegistryValue::string(driver));
    key.setValue("Service", RegistryValue::string("korvexu"));
    key.setValue("HardwareID",
                 multiString({"USB\\VID_2B6F&PID_0001&REV_0100", "USB\\VID_2B6F&PID_0001"}));
}

// Replaces the controller's settings with those in the hive. The caller must hold mutex_, as
// writeHiveEntries does.
void World::loadStoredSettings(EmulatedController &controller) {
    // Index 0 stops here, before a parameters key is created, and leaves both sets of settings
    // untouched.
    if (driverIndexOf(controller) == 0) {
        return;
    }
    const ParameterStore store(hive_, parametersKeyOf(controller));
    store.ensureKey();
    store.load(controller.stored);
    // The working settings start as a copy of the stored ones, so changes that were not saved are
    // dropped.
    controller.current = controller.stored;
}

// Holds mutex_ throughout, and the helpers called here do not lock it themselves. A caller must
// not already hold it, since a std::mutex cannot be locked twice by one thread.
void World::writeHiveEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    writeDriverList(ControllerKind::Serial);
    writeDriverList(ControllerKind::Usb);
    for (const auto &controller : controllers_) {
        // Windows keeps the key of a device that was attached before.
        const bool hasNode = usbNodes_.count({controller->position(), productOf(*controller)}) != 0;
        // An unplugged controller with a remembered node still gets its device key, but its
        // settings are not loaded.
        if (controller->plugged() || hasNode) {
            writeDeviceKey(*controller);
        }
        if (controller->plugged()) {
            loadStoredSettings(*controller);
        }
    }
}

}  // namespace korvex::emu
