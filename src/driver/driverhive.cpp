// What the drivers keep in the hive: their Enum lists of the controllers they serve
// and each controller's parameters key.
#include <cstdio>

#include "driver/driversettings.h"
#include "driver/touchdriver.h"
#include "platform/hive/registry.h"

namespace korvex::driver {

using platform::RegistryKey;
using platform::RegistryValue;

const char *TouchDriver::enumKey() const {
    return kind_ == ControllerKind::Serial ? "SYSTEM\\CurrentControlSet\\Services\\korvexs\\Enum"
                                           : "SYSTEM\\CurrentControlSet\\Services\\korvexu\\Enum";
}

std::string TouchDriver::parametersKeyOf(const ServedController &controller) {
    char text[200];
    if (kind_ == ControllerKind::Serial) {
        std::snprintf(text, sizeof text,
                      "SYSTEM\\CurrentControlSet\\Services\\Korvexs\\Korvexs%X\\parameters",
                      static_cast<unsigned>(indexOf(controller)));
    } else {
        std::snprintf(text, sizeof text,
                      "SYSTEM\\CurrentControlSet\\Services\\Korvexu\\Korvexu%X\\parameters",
                      controller.unit());
    }
    return text;
}

void TouchDriver::removeList() {
    hive_.deleteKey(enumKey());
}

bool TouchDriver::writeList() {
    // The list is the driver's own: a fresh key drops entries of a longer old list.
    removeList();
    RegistryKey key;
    if (hive_.createKey(enumKey(), key) != platform::registry_error::kSuccess) {
        return false;
    }
    const std::vector<ServedController *> served = served_();
    for (size_t i = 0; i < served.size(); ++i) {
        key.setValue(std::to_string(i), RegistryValue::string(served[i]->instancePath()));
    }
    key.setValue("Count", RegistryValue::dword(static_cast<uint32_t>(served.size())));
    key.setValue("NextInstance", RegistryValue::dword(static_cast<uint32_t>(served.size())));
    return true;
}

void TouchDriver::loadStoredSettings(ServedController &controller) {
    if (indexOf(controller) == 0) {
        return;
    }
    const ParameterStore store(hive_, parametersKeyOf(controller));
    store.ensureKey();
    store.load(controller.stored);
    controller.current = controller.stored;
}

}  // namespace korvex::driver
