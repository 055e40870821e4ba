// The entries Windows and the drivers keep in the hive about the controllers.
#include <cstdio>

#include "driver/deviceentries.h"
#include "platform/hive/registry.h"
#include "world/world.h"

namespace korvex::emu {

using platform::RegistryKey;
using platform::RegistryValue;

namespace {

constexpr const char *kSerialDevices = "SYSTEM\\CurrentControlSet\\Enum\\Root\\KORVEXS\\";
constexpr const char *kHidInterfaceClass = "{4d1e55b2-f16f-11cf-88cb-001111000030}";

std::string serialInstanceId(const ControllerSetup &setup) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u", setup.id);
    return text;
}

}  // namespace

std::string World::parametersKeyOf(const EmulatedController &controller) {
    return driverOf(controller.kind()).driver.parametersKeyOf(controller);
}

std::string EmulatedController::instancePath() const {
    return kind() == ControllerKind::Serial ? "Root\\KORVEXS\\" + serialInstanceId(setup())
                                            : driver::usbInstancePath(setup().instanceId);
}

std::string World::hubPathOf(const EmulatedController &controller) const {
    const char *product = controller.inBootloader() ? "b007" : "0001";
    return std::string("\\\\?\\hid#vid_2b6f&pid_") + product + "#" +
           controller.setup().parentIdPrefix + "&0000#" + kHidInterfaceClass;
}

void World::writeDriverList(ControllerKind kind) {
    driver::TouchDriver &driver = driverOf(kind).driver;
    const DriverSetup &setup = driverOf(kind).setup;
    if (!setup.present) {
        if (!setup.servedElsewhere) {
            driver.removeList();
        }
    } else if (!driver.writeList()) {
        std::fprintf(stderr, "korvex-emu: cannot write %s to the hive\n", driver.enumKey());
    }
}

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
    driver::writeUsbDeviceKey(
        hive_, driver::UsbDeviceEntry{setup.id, setup.instanceId, setup.parentIdPrefix});
}

void World::writeHiveEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    writeDriverList(ControllerKind::Serial);
    writeDriverList(ControllerKind::Usb);
    for (const auto &controller : controllers_) {
        // Windows keeps the key of a device that was attached before.
        const bool hasNode = usbNodes_.count({controller->position(), productOf(*controller)}) != 0;
        if (controller->plugged() || hasNode) {
            writeDeviceKey(*controller);
        }
        if (controller->plugged()) {
            driverOf(controller->kind()).driver.loadStoredSettings(*controller);
        }
    }
}

}  // namespace korvex::emu
