/*
 * Stands in for a source of controller configurations in panel tests: a test sets the public
 * fields, the overridden getters hand those values back, and each write is appended to a list that
 * the test can inspect.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/controllerconfigurations.h"

namespace korvex::test {

// Controller configurations as a start-up script would describe them, recording what the
// panel writes.
class FakeConfigurations : public model::ControllerConfigurations {
public:
    std::vector<model::ConfigurationEntry> entries;
    std::string title = "Frequency";
    std::string description;
    bool valid = true;
    int32_t custom = 0;
    int32_t storedIndex = -1;
    int32_t timeout = 5;
    std::vector<int32_t> written;

    std::vector<model::ConfigurationEntry> configurations() const override { return entries; }
    std::string configurationTitle() const override { return title; }
    std::string configurationDescription() const override { return description; }
    int32_t revertTimeout() const override { return timeout; }
    bool isValidForCurrentController() override { return valid; }
    int32_t isCustom() override { return custom; }
    int32_t storedConfigurationIndex() override { return storedIndex; }
    void readConfiguration(int32_t) override {}
    // Records the index and nothing else: storedIndex and custom stay as the test set them, so
    // reading the stored index afterwards does not reflect the write.
    void writeConfiguration(int32_t index) override { written.push_back(index); }
};

}  // namespace korvex::test
