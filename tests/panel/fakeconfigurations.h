#pragma once

#include <string>
#include <vector>

#include "model/controllerconfigurations.h"

namespace korvex::test {

// Controller configurations as a script would define them, recording what gets written.
class FakeConfigurations : public model::ControllerConfigurations {
public:
    std::vector<model::ConfigurationEntry> entries;
    std::string title = "Frequency";
    std::string description = "Operating frequency of the controller";
    bool valid = true;
    int32_t custom = 0;
    int32_t stored = -1;
    std::vector<int32_t> writes;

    std::vector<model::ConfigurationEntry> configurations() const override { return entries; }
    std::string configurationTitle() const override { return title; }
    std::string configurationDescription() const override { return description; }
    int32_t revertTimeout() const override { return 5; }
    bool isValidForCurrentController() override { return valid; }
    int32_t isCustom() override { return custom; }
    int32_t storedConfigurationIndex() override { return stored; }
    void readConfiguration(int32_t) override {}
    void writeConfiguration(int32_t index) override {
        writes.push_back(index);
        stored = index;
        custom = 0;
    }
};

}  // namespace korvex::test
