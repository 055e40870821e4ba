#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/qwdriverinterface.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/system/displays.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"
#include "support/emulatorprocess.h"
#include "support/processstate.h"

namespace korvex::test {

// A device model as velmora builds it, over the real platform clients and Qt's screens,
// talking to an emulator that runs the scenario. The model is built in a private current
// directory that holds an empty configuration file, so the drivers count as present.
class ScreenModel {
public:
    explicit ScreenModel(const std::string &scenarioJson);
    // The same with this configuration file (its bytes) in place of the empty one.
    ScreenModel(const std::string &scenarioJson, const std::vector<uint8_t> &configurationFile);
    ~ScreenModel();
    ScreenModel(const ScreenModel &) = delete;
    ScreenModel &operator=(const ScreenModel &) = delete;

    // Empty when everything is ready, else what went wrong.
    const std::string &error() const { return error_; }
    model::QWDriverInterface &model() { return *model_; }
    EmulatorProcess &emulator() { return emulator_; }

private:
    bool writeConfigurationFile(const std::vector<uint8_t> &bytes);

    EmulatorProcess emulator_;
    std::string error_;
    std::optional<CurrentFolderOverride> currentFolder_;
    std::unique_ptr<platform::RegistryHive> hive_;
    platform::SocketDriverDevice driverDevice_;
    std::unique_ptr<platform::Hid> hid_ = platform::createSystemHid();
    platform::QtDisplaySource displays_;
    platform::SystemSleeper sleeper_;
    std::unique_ptr<model::QWDriverInterface> model_;
};

}  // namespace korvex::test
