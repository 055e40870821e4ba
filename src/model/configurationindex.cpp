/*
 * Keeps a controller's configuration number in the registry, in the key one level above the
 * current controller's parameters key.
 */
#include <string>

#include "model/controllerrecord.h"
#include "model/qwdriverinterface.h"
#include "model/qwregistry.h"
#include "platform/hive/registry.h"

namespace korvex::model {

namespace {
constexpr const char *kConfigurationIndexValue = "ConfigurationIndex";
}  // namespace

std::string QWDriverInterface::configurationKey() const {
    const ControllerRecord *controller = currentControllerRecord();
    if (controller == nullptr) {
        return {};
    }
    // Drops the last part of the path: ...\Korvexs1\parameters becomes ...\Korvexs1. A path
    // without a backslash gives an empty key, which reading and storing treat like having no
    // controller.
    const size_t cut = controller->parametersKey.rfind('\\');
    return cut == std::string::npos ? std::string() : controller->parametersKey.substr(0, cut);
}

void QWDriverInterface::storeConfigurationIndex(uint32_t index) {
    const std::string key = configurationKey();
    if (!key.empty()) {
        registry_->WriteDWORDValue(key, kConfigurationIndexValue, index, true);
    }
}

int32_t QWDriverInterface::storedConfigurationIndex() {
    const std::string key = configurationKey();
    if (key.empty()) {
        return 0;
    }
    uint32_t value = 0;
    if (registry_->ReadDWORDValue(platform::registry_type::kDWord, key, kConfigurationIndexValue,
                                  value) != 0) {
        // Tells a value that could not be read apart from a stored 0.
        return -1;
    }
    return static_cast<int32_t>(value);
}

}  // namespace korvex::model
