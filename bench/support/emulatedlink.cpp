/*
 * Builds the clients in dependency order, starting with the emulator, whose registry path the hive
 * needs, and ending with the link that uses them all.
 */
#include "emulatedlink.h"

#include <cstdio>

#include "benchsupport.h"
#include "link/linkresult.h"

namespace korvex::bench {

EmulatedLink::EmulatedLink(const std::string &scenarioJson) {
    useThisBuildsEmulator();
    emulator_ = std::make_unique<test::EmulatorProcess>(scenarioJson);
    hive_ = std::make_unique<platform::RegistryHive>(emulator_->registryPath());
    driverDevice_ = std::make_unique<platform::SocketDriverDevice>();
    hid_ = platform::createSystemHid();
    link_ = std::make_unique<link::ControllerLink>(*hive_, *driverDevice_, *hid_, sleeper_);
    // Checked only after link_ exists, so link() refers to a real object even when ready() is
    // false.
    if (!emulator_->isRunning()) {
        std::fprintf(stderr, "emulator did not start: %s\n", emulator_->error().c_str());
        return;
    }
    if (link_->selectUsbController(1, true) != link::kLinkDone ||
        link_->controllerHidPath().empty()) {
        std::fprintf(stderr, "no USB controller HID interface found\n");
        return;
    }
    ready_ = true;
}

}  // namespace korvex::bench
