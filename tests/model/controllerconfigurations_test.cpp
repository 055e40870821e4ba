/*
 * Checks when the device model reads a stored controller configuration while it loads controller
 * settings. A fake set of configurations is attached to the model and logs each index it is told
 * to read; the parameter cases vary whether the set is valid for the controller and which index is
 * stored. Loading again after the fake is detached must add nothing to the log.
 */
#include <string>
#include <vector>

#include "model/controllerconfigurations.h"
#include "modelfixture.h"

namespace korvex::test {
namespace {

// Records what the model asks of the scripts' configurations.
class FakeConfigurations : public model::ControllerConfigurations {
public:
    bool valid = true;
    int32_t stored = 0;
    // Keeps each call in order, so a repeated read shows as an extra element and not just as the
    // same index.
    std::vector<int32_t> reads;

    std::vector<model::ConfigurationEntry> configurations() const override { return {}; }
    std::string configurationTitle() const override { return {}; }
    std::string configurationDescription() const override { return {}; }
    int32_t revertTimeout() const override { return 0; }
    bool isValidForCurrentController() override { return valid; }
    int32_t isCustom() override { return 0; }
    int32_t storedConfigurationIndex() override { return stored; }
    void readConfiguration(int32_t index) override { reads.push_back(index); }
    void writeConfiguration(int32_t) override {}
};

// reads is the complete log expected after one load: {2} for a valid set with index 2 stored, and
// empty when the set does not apply or the index is -1.
struct LoadCase {
    const char *name;
    bool valid;
    int32_t stored;
    std::vector<int32_t> reads;
};

class ControllerConfigurationsTest : public ModelFixture,
                                     public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ControllerConfigurationsTest, LoadingSettingsReadsTheStoredConfigurationWhenItApplies) {
    model::QWDriverInterface &deviceModel = build();
    EXPECT_EQ(nullptr, deviceModel.controllerConfigurations());
    FakeConfigurations configurations;
    configurations.valid = GetParam().valid;
    configurations.stored = GetParam().stored;
    deviceModel.setControllerConfigurations(&configurations);
    EXPECT_EQ(&configurations, deviceModel.controllerConfigurations());

    deviceModel.loadControllerSettings();
    EXPECT_EQ(GetParam().reads, configurations.reads);

    // The log must stay as the first load left it. Detaching also matters for lifetime: the
    // fixture holds the model, which outlives this local fake.
    deviceModel.setControllerConfigurations(nullptr);
    deviceModel.loadControllerSettings();
    EXPECT_EQ(GetParam().reads, configurations.reads);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerConfigurationsTest,
                         ::testing::Values(LoadCase{"StoredIndex", true, 2, {2}},
                                           LoadCase{"FirstIndex", true, 0, {0}},
                                           LoadCase{"NoneStored", true, -1, {}},
                                           LoadCase{"NotForThisController", false, 2, {}}),
                         [](const ::testing::TestParamInfo<LoadCase> &caseInfo) {
                             // The name becomes part of the test's name, so GoogleTest requires it
                             // to be unique and made of letters and digits.
                             return std::string(caseInfo.param.name);
                         });

}  // namespace
}  // namespace korvex::test
