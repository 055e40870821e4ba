#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvex::model {

// One setting of a controller configuration as the scripts describe it.
struct ConfigurationEntry {
    std::string name;
    std::string valueText;
    std::string customValueText;
};

// The controller configurations the scripting host provides. The host sits above
// the model, so the model and the pages reach it through this interface only.
class ControllerConfigurations {
public:
    virtual ~ControllerConfigurations() = default;
    virtual std::vector<ConfigurationEntry> configurations() const = 0;
    virtual std::string configurationTitle() const = 0;
    virtual std::string configurationDescription() const = 0;
    virtual int32_t revertTimeout() const = 0;
    virtual bool isValidForCurrentController() = 0;
    virtual int32_t isCustom() = 0;
    virtual int32_t storedConfigurationIndex() = 0;
    virtual void readConfiguration(int32_t index) = 0;
    virtual void writeConfiguration(int32_t index) = 0;
};

}  // namespace korvex::model
