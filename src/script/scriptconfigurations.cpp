#include "script/scriptconfigurations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "model/qwdriverinterface.h"
#include "platform/hive/registry.h"
#include "script/jxtinterfacelua.h"

namespace korvex::script {

namespace {

constexpr const char *kConfigurationIndexValue = "ConfigurationIndex";
constexpr uint16_t kConfigurationReplyTimeoutMs = 4000;

// A handler's number as an int; what no int can hold (NaN, huge) is cut to the range.
int32_t handlerInteger(lua_Number number) {
    // Tested first because clamping leaves NaN as it is, and converting NaN to an integer is
    // undefined.
    if (std::isnan(number)) {
        return 0;
    }
    const lua_Number clamped =
        std::clamp(number, static_cast<lua_Number>(std::numeric_limits<int32_t>::min()),
                   static_cast<lua_Number>(std::numeric_limits<int32_t>::max()));
    // The fraction is dropped, so 2.9 gives 2.
    return static_cast<int32_t>(clamped);
}

}  // namespace

void ScriptConfigurations::loadConfigurations() {
    const int32_t asked = handlerInteger(host_.callHandler("getNumConfigurationsHandler", {}));
    // Each configuration costs a handler call at start-up: a script that claims
    // millions would keep the program from ever starting.
    const int32_t count = std::min(asked, kMaxConfigurations);
    if (asked > count) {
        std::fprintf(host_.output(),
                     "getNumConfigurationsHandler: %d configurations, only the first %d are "
                     "read\n",
                     asked, count);
    }
    for (int32_t number = 1; number <= count; ++number) {
        recordBeingDefined_ = ConfigurationRecord{};
        recordHasRamValues_ = false;
        host_.callHandler("getConfigurationHandler", {number});
        if (recordHasRamValues_) {
            configurations_.push_back(recordBeingDefined_);
            report(static_cast<int32_t>(configurations_.size() - 1), false);
        }
    }
}

// Belongs to the record being defined, so it must be called while loadConfigurations runs the
// handler for that record. The read-back byte starts as 0xCC until a query replaces it.
void ScriptConfigurations::addRamValue(uint32_t address, uint8_t value) {
    recordBeingDefined_.ramValues.push_back(RamValue{address, value, 0xCC});
    recordHasRamValues_ = true;
    ramValuesDefined_ = true;
}

// For registers that are written at one address and read at another: sending uses the first,
// querying and reporting the second.
void ScriptConfigurations::addRamTempValue(uint32_t writeAddress, uint32_t readAddress,
                                           uint8_t value) {
    recordBeingDefined_.ramTempValues.push_back(
        RamTempValue{writeAddress, readAddress, value, 0xCC});
    recordHasRamValues_ = true;
    ramValuesDefined_ = true;
}

void ScriptConfigurations::setConfigValueString(int32_t index, const std::string &text,
                                                int32_t which) {
    // An index outside the list is ignored. For a listed one, 0 selects the value text and any
    // other number the custom text.
    if (!isListed(index)) {
        return;
    }
    ConfigurationRecord &record = configurations_[static_cast<size_t>(index)];
    (which == 0 ? record.valueText : record.customValueText) = text;
}

std::string ScriptConfigurations::configurationKey() const {
    const model::ControllerRecord *controller = host_.deviceModel().currentControllerRecord();
    if (controller == nullptr) {
        return {};
    }
    // Drops the last part of the key, so a path A\B\C gives A\B. Without a controller or a
    // backslash the result is empty, which the callers take as having no key.
    const size_t cut = controller->parametersKey.rfind('\\');
    return cut == std::string::npos ? std::string() : controller->parametersKey.substr(0, cut);
}

// Stores the choice in the registry, sets the reply timeout and then writes the plain values
// before the temporary ones. An unlisted index changes nothing, neither the registry nor the
// controller.
void ScriptConfigurations::sendRAMConfigValues(int32_t index) {
    if (!isListed(index)) {
        return;
    }
    model::QWDriverInterface &deviceModel = host_.deviceModel();
    const std::string key = configurationKey();
    if (!key.empty()) {
        deviceModel.registry().WriteDWORDValue(key, kConfigurationIndexValue,
                                               static_cast<uint32_t>(index), true);
    }
    deviceModel.setReplyTimeout(kConfigurationReplyTimeoutMs);

    const ConfigurationRecord &record = configurations_[static_cast<size_t>(index)];
    for (const RamValue &ram : record.ramValues) {
        host_.link().writeRam(static_cast<uint8_t>(ram.address), ram.value);
    }
    // Zero start values mean that no register is shifted if identificationBytes stores nothing.
    uint8_t firmwareVersion = 0;
    uint8_t identification = 0;
    uint8_t customConfiguration = 0;
    deviceModel.identificationBytes(firmwareVersion, identification, customConfiguration);
    for (const RamTempValue &ram : record.ramTempValues) {
        // Firmware after 91 of controller type 7 takes this register one higher.
        const bool shifted =
            firmwareVersion > 91 && ram.writeAddress == 28 && (identification & 0x3F) == 7;
        // With firmware 92 and identification 0x47, 0x47 & 0x3F is 7, so a value of 10 for address
        // 28 is sent as 11. The cast keeps one byte, so a shifted 255 goes out as 0.
        host_.link().writeRam(static_cast<uint8_t>(ram.writeAddress),
                              static_cast<uint8_t>(shifted ? ram.value + 1 : ram.value));
    }
    // The values just sent count as matching until a query finds otherwise.
    valuesDiffer_ = false;
}

void ScriptConfigurations::queryRAMConfigValues(int32_t index) {
    // The script is asked last, and only if the index is listed and RAM values exist. A refusal
    // returns before valuesDiffer_ is reset, so the previous finding stands.
    if (!isListed(index) || !ramValuesDefined_ || !handlerAcceptsCurrentController()) {
        return;
    }
    valuesDiffer_ = false;
    ConfigurationRecord &record = configurations_[static_cast<size_t>(index)];
    const auto readBack = [this](uint32_t address, uint8_t expected, uint8_t &stored) {
        host_.link().readRam(static_cast<uint8_t>(address), stored);
        // Once one byte differs the flag stays set for the rest of the query.
        valuesDiffer_ = valuesDiffer_ || stored != expected;
    };
    // Taken by reference, so the bytes read are kept in the listed record, from which report takes
    // them.
    for (RamValue &ram : record.ramValues) {
        readBack(ram.address, ram.value, ram.readBack);
    }
    for (RamTempValue &ram : record.ramTempValues) {
        readBack(ram.readAddress, ram.value, ram.readBack);
    }
    // Reported after all reads, so valuesDiffer_ is final before the first handler runs.
    report(index, true);
}

// Calls the script once for each RAM value, with the flag telling defined values from read ones. A
// value defined as 5 but read as 7 is passed as 5 with flag 0 after loading and as 7 with flag 1
// after a query.
void ScriptConfigurations::report(int32_t index, bool readBack) {
    const lua_Integer flag = readBack ? 1 : 0;
    // By position: the handler may change the record's texts while it runs.
    const auto &record = [this, index]() -> const ConfigurationRecord & {
        return configurations_[static_cast<size_t>(index)];
    };
    for (size_t position = 0; position < record().ramValues.size(); ++position) {
        // A copy, so the arguments do not depend on the list while the handler runs.
        const RamValue ram = record().ramValues[position];
        host_.callHandler("processConfigurationRAMValueHandler",
                          {index, ram.address, readBack ? ram.readBack : ram.value, flag});
    }
    for (size_t position = 0; position < record().ramTempValues.size(); ++position) {
        const RamTempValue ram = record().ramTempValues[position];
        host_.callHandler("processConfigurationRAMValueHandler",
                          {index, ram.readAddress, readBack ? ram.readBack : ram.value, flag});
    }
}

bool ScriptConfigurations::handlerAcceptsCurrentController() {
    uint8_t firmwareVersion = 0;
    uint8_t identification = 0;
    uint8_t customConfiguration = 0;
    host_.deviceModel().identificationBytes(firmwareVersion, identification, customConfiguration);
    // The handler must return a number other than 0 to accept. Lua's true converts to 0 and so
    // refuses, as does a missing or failing handler.
    return host_.callHandler("isValidForCurrentControllerHandler",
                             {firmwareVersion, identification, customConfiguration}) != 0;
}

// Copies only the name and the two texts, in list order, so a position here is the index the other
// methods take.
std::vector<model::ConfigurationEntry> ScriptConfigurations::configurations() const {
    std::vector<model::ConfigurationEntry> entries;
    for (const ConfigurationRecord &record : configurations_) {
        entries.push_back({record.name, record.valueText, record.customValueText});
    }
    return entries;
}

bool ScriptConfigurations::isValidForCurrentController() {
    // Without RAM values the script is not asked, which also avoids an error report from a script
    // that has no such handler.
    return ramValuesDefined_ && handlerAcceptsCurrentController();
}

int32_t ScriptConfigurations::isCustom() {
    return handlerInteger(host_.callHandler("isCustomHandler", {}));
}

// Gives 0 when there is no key to read from and -1 when the read fails, so a caller can tell a
// missing entry from a missing controller key.
int32_t ScriptConfigurations::storedConfigurationIndex() {
    const std::string key = configurationKey();
    if (key.empty()) {
        return 0;
    }
    uint32_t value = 0;
    if (host_.deviceModel().registry().ReadDWORDValue(platform::registry_type::kDWord, key,
                                                      kConfigurationIndexValue, value) != 0) {
        return -1;
    }
    return static_cast<int32_t>(value);
}

void ScriptConfigurations::readConfiguration(int32_t index) {
    // The index is passed on without a check against the list, so the handler has to cope with any
    // number.
    host_.callHandler("readConfigurationHandler", {index});
}

void ScriptConfigurations::writeConfiguration(int32_t index) {
    model::QWDriverInterface &deviceModel = host_.deviceModel();
    deviceModel.beginCommunication();
    host_.callHandler("writeConfigurationHandler", {index});
    // Reached even when the handler raises a Lua error, because callHandler catches it, so each
    // beginCommunication gets its matching end.
    deviceModel.endCommunication();
}

}  // namespace korvex::script
