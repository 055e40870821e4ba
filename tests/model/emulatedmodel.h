#pragma once

#include <gtest/gtest.h>

#include <memory>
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
#include "support/temporaryfolder.h"

namespace korvex::test {

// Monitors given by the test, in the order the windowing system would list them.
class ListedDisplays : public platform::DisplaySource {
public:
    std::vector<platform::DisplayInfo> screens;
    int doubleClickWidth = 4;
    int doubleClickTime = 400;

    std::vector<platform::DisplayInfo> displays() override { return screens; }
    platform::DisplayRect virtualDesktop() override;
    int doubleClickDistance() override { return doubleClickWidth; }
    int doubleClickTimeMs() override { return doubleClickTime; }
};

// A device model over the real platform clients, talking to an emulator that runs
// the scenario. The current directory holds an empty configuration file while the
// model is built, so the drivers count as present.
class EmulatedModelTest : public ::testing::Test {
protected:
    explicit EmulatedModelTest(const std::string &scenarioJson);

    model::QWDriverInterface &build();
    // Side by side at the origin, each width x height, named DISPLAY1, DISPLAY2, ...
    void useDisplays(int count, int width = 1920, int height = 1080);

    EmulatorProcess emulator_;
    TemporaryFolder folder_;
    CurrentFolderOverride currentFolder_{folder_.path()};
    std::unique_ptr<platform::RegistryHive> hive_;
    std::unique_ptr<platform::DriverDevice> driverDevice_;
    std::unique_ptr<platform::Hid> hid_;
    ListedDisplays displays_;
    platform::SystemSleeper sleeper_;
    std::unique_ptr<model::QWDriverInterface> model_;
};

}  // namespace korvex::test
