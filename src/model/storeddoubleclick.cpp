/*
 * Loads the double-click time and width from the registry's global key into settings_; each falls
 * back to its own default, so one unreadable value does not discard the other.
 */
#include "model/qwdriverinterface.h"
#include "model/qwregistry.h"
#include "platform/hive/registry.h"
#include "platform/hive/registryoperation.h"

namespace korvex::model {

namespace {

const char *const kGlobalKey = "SOFTWARE\\Quillmoor\\CurrentVersion\\Global";
constexpr uint32_t kDefaultDoubleClickTime = 1200;
constexpr uint32_t kDefaultDoubleClickWidth = 100;

// The result code decides, not the value: a stored 0 is returned as 0, while a key that cannot be
// opened (result 3) gives the fallback.
uint32_t readGlobalOr(QWRegistry &registry, const char *name, uint32_t fallback) {
    uint32_t value = 0;
    return registry.ReadDWORDValue(platform::registry_type::kDWord, kGlobalKey, name, value) == 0
               ? value
               : fallback;
}

}  // namespace

void QWDriverInterface::applyStoredDoubleClick() {
    const platform::RegistryOperation hiveOperation;
    const uint32_t time = readGlobalOr(*registry_, "dclktime", kDefaultDoubleClickTime);
    const uint32_t width = readGlobalOr(*registry_, "dclkwidth", kDefaultDoubleClickWidth);
    settings_.systemDoubleClickWidth = static_cast<int32_t>(width);
    settings_.systemDoubleClickTime = time;
}

}  // namespace korvex::model
