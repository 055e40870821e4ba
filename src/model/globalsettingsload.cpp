#include "model/qwdriverinterface.h"
#include "model/qwregistry.h"
#include "platform/hive/registry.h"
#include "platform/hive/registryoperation.h"

namespace korvex::model {

namespace {

const char *const kGlobalKey = "SOFTWARE\\Quillmoor\\CurrentVersion\\Global";

// A global value that cannot be read leaves the field as it was.
void readGlobalNumber(QWRegistry &registry, const char *name, uint32_t &field) {
    uint32_t value = 0;
    if (registry.ReadDWORDValue(platform::registry_type::kDWord, kGlobalKey, name, value) == 0) {
        field = value;
    }
}

void readGlobalFlag(QWRegistry &registry, const char *name, bool &field) {
    uint32_t value = 0;
    if (registry.ReadDWORDValue(platform::registry_type::kDWord, kGlobalKey, name, value) == 0) {
        field = value != 0;
    }
}

}  // namespace

void QWDriverInterface::loadGlobalSettings() {
    const platform::RegistryOperation hiveOperation;
    readGlobalFlag(*registry_, "advancedView", globalSettings_.advancedView);
    readGlobalFlag(*registry_, "hideLegacyBeep", globalSettings_.hideLegacyBeep);
    readGlobalNumber(*registry_, "CalTimeIn", globalSettings_.calibrationTimeIn);
    readGlobalNumber(*registry_, "CalTimeOut", globalSettings_.targetTimeOut);
    readGlobalNumber(*registry_, "CancelTimeOut", globalSettings_.verificationTimeOut);
}

void QWDriverInterface::loadCommunicationSettings() {
    uint32_t communicationBox = communication_.box;
    readGlobalNumber(*registry_, "CommDlg", communicationBox);
    // Only the low byte counts: 257 still means the wait box is shown.
    communication_.box = static_cast<uint8_t>(communicationBox & 0xFF);
    readGlobalNumber(*registry_, "CommDlgDelay", communication_.delayMs);
}

void QWDriverInterface::setAdvancedView(bool on) {
    globalSettings_.advancedView = on;
    // Only under an existing key: the installer decides whether the key exists.
    registry_->WriteDWORDValue(kGlobalKey, "advancedView", on ? 1 : 0, true);
}

}  // namespace korvex::model
