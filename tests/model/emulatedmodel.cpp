/*
 * Sets up a device model that talks to an emulator through the socket driver device, the system
 * HID client and a registry hive at the emulator's path. The constructor writes the configuration
 * file and creates these clients, and build() then passes them to a new model together with the
 * test's list of monitors.
 */
#include "emulatedmodel.h"

#include <algorithm>

#include "config/optionfilewriter.h"

namespace korvex::test {

platform::DisplayRect ListedDisplays::virtualDesktop() {
    if (screens.empty()) {
        return {};
    }
    // Starts from a real screen instead of zeros, so a layout away from the origin isn't stretched
    // to include it.
    platform::DisplayRect bounds = screens.front().rectangle;
    for (const platform::DisplayInfo &screen : screens) {
        bounds.left = std::min(bounds.left, screen.rectangle.left);
        bounds.top = std::min(bounds.top, screen.rectangle.top);
        bounds.right = std::max(bounds.right, screen.rectangle.right);
        bounds.bottom = std::max(bounds.bottom, screen.rectangle.bottom);
    }
    return bounds;
}

EmulatedModelTest::EmulatedModelTest(const std::string &scenarioJson) : emulator_(scenarioJson) {
    // Googletest's ASSERT macros can't be used in a constructor, so a failure here is recorded and
    // the setup goes on.
    EXPECT_TRUE(currentFolder_.entered());
    auto file = config::OptionFileHandle::openForWriting(folder_.file("default.qwc"));
    EXPECT_TRUE(file &&
                config::writeOptionFileStart(*file, config::OptionFileHeader{}, "ROOT",
                                             config::OPTION_DATA_STRUCTURE()) &&
                file->close());
    hive_ = std::make_unique<platform::RegistryHive>(emulator_.registryPath());
    driverDevice_ = std::make_unique<platform::SocketDriverDevice>();
    hid_ = platform::createSystemHid();
}

model::QWDriverInterface &EmulatedModelTest::build() {
    EXPECT_TRUE(emulator_.isRunning()) << emulator_.error();
    model_ = std::make_unique<model::QWDriverInterface>(
        model::PlatformServices{*hive_, *driverDevice_, *hid_, displays_, sleeper_});
    return *model_;
}

void EmulatedModelTest::useDisplays(int count, int width, int height) {
    displays_.screens.clear();
    for (int index = 0; index < count; ++index) {
        platform::DisplayInfo screen;
        screen.deviceName = "DISPLAY" + std::to_string(index + 1);
        // With the default width, index 1 spans 1920 to 3840 and touches index 0 without overlap.
        screen.rectangle = {index * width, 0, (index + 1) * width, height};
        screen.primary = index == 0;
        displays_.screens.push_back(screen);
    }
}

}  // namespace korvex::test
