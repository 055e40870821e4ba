#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fakes/faketouchdriver.h"
#include "model/qwdriverinterface.h"
#include "platform/hive/registry.h"
#include "platform/system/displays.h"
#include "support/processstate.h"
#include "support/temporaryfolder.h"

namespace korvex::test {

class NoDisplays : public platform::DisplaySource {
public:
    std::vector<platform::DisplayInfo> displays() override { return {}; }
    platform::DisplayRect virtualDesktop() override { return {}; }
    int doubleClickDistance() override { return 4; }
    int doubleClickTimeMs() override { return 400; }
};

// A device model over fakes, built in a private current directory whose Program
// Files folder holds no configuration, so the model runs without the driver.
// Tests seed the hive and the fakes first, then call build().
class ModelFixture : public ::testing::Test {
protected:
    static constexpr const char *kControllerPath =
        "\\\\?\\hid#vid_2b6f&pid_0001#7&1a2b3c4d&0&0000#{4d1e55b2}";

    ModelFixture();

    void seedHive(const std::string &regText);
    model::QWDriverInterface &build();
    // Driver absent: the controller at kControllerPath becomes the current one.
    std::shared_ptr<FakeHidDeviceState> currentHidController();

    TemporaryFolder folder_;
    EnvironmentOverride programFiles_{"KORVEX_PROGRAM_FILES", folder_.path().c_str()};
    CurrentFolderOverride currentFolder_{folder_.path()};
    platform::RegistryHive hive_;
    FakeTouchDriver usbDriver_;
    FakeDriverDevice driverDevice_{usbDriver_};
    FakeHid hid_;
    NoDisplays displays_;
    CountingSleeper sleeper_;
    std::unique_ptr<model::QWDriverInterface> model_;
};

}  // namespace korvex::test
