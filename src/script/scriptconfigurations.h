#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/controllerconfigurations.h"

namespace korvex::script {

class JXTInterfaceLua;

struct RamValue {
    uint32_t address = 0;  // sent as its low byte
    uint8_t value = 0;
    uint8_t readBack = 0xCC;  // 0xCC until read back
};

// A value whose read-back comes from another address than the one written.
struct RamTempValue {
    uint32_t writeAddress = 0;  // sent as its low byte
    uint32_t readAddress = 0;
    uint8_t value = 0;
    uint8_t readBack = 0xCC;
};

struct ConfigurationRecord {
    std::string name = "defaultName";
    std::string valueText;
    std::string customValueText;
    std::vector<RamValue> ramValues;
    std::vector<RamTempValue> ramTempValues;
};

// The controller configurations that the start-up script describes through its
// handlers and the config and ui functions, written to and read back from the
// controller's RAM, and remembered per controller as "ConfigurationIndex".
class ScriptConfigurations : public model::ControllerConfigurations {
public:
    explicit ScriptConfigurations(JXTInterfaceLua &host) : host_(host) {}

    // The most configurations a script can describe; the handlers are asked for no
    // more than these, whatever getNumConfigurationsHandler says.
    static constexpr int32_t kMaxConfigurations = 64;

    void loadConfigurations();

    // What the script's functions do while it describes a configuration.
    void setConfigName(const std::string &name) { recordBeingDefined_.name = name; }
    void addRamValue(uint32_t address, uint8_t value);
    void addRamTempValue(uint32_t writeAddress, uint32_t readAddress, uint8_t value);
    void setConfigValueString(int32_t index, const std::string &text, int32_t which);
    void sendRAMConfigValues(int32_t index);
    void queryRAMConfigValues(int32_t index);
    bool valuesDiffer() const { return valuesDiffer_; }
    void setConfigurationTitle(const std::string &title) { configurationTitle_ = title; }
    void setConfigurationDescription(const std::string &text) { configurationDescription_ = text; }
    void setRevertTimeout(int32_t seconds) { revertTimeout_ = seconds; }

    const std::vector<ConfigurationRecord> &records() const { return configurations_; }

    // What the control panel and the device model ask.
    std::vector<model::ConfigurationEntry> configurations() const override;
    std::string configurationTitle() const override { return configurationTitle_; }
    std::string configurationDescription() const override { return configurationDescription_; }
    int32_t revertTimeout() const override { return revertTimeout_; }
    bool isValidForCurrentController() override;
    int32_t isCustom() override;
    int32_t storedConfigurationIndex() override;
    void readConfiguration(int32_t index) override;
    void writeConfiguration(int32_t index) override;

private:
    bool isListed(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < configurations_.size();
    }
    // Hands each configured value, or its read-back, to the script.
    void report(int32_t index, bool readBack);
    bool handlerAcceptsCurrentController();

    JXTInterfaceLua &host_;
    std::vector<ConfigurationRecord> configurations_;
    ConfigurationRecord recordBeingDefined_;
    bool recordHasRamValues_ = false;
    bool ramValuesDefined_ = false;
    bool valuesDiffer_ = false;
    std::string configurationTitle_ = "default frequency text";
    std::string configurationDescription_ = "default description text";
    int32_t revertTimeout_ = 5;
};

}  // namespace korvex::script
