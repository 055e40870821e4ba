#pragma once

#include <memory>
#include <string>

#include "link/controllerlink.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"
#include "support/emulatorprocess.h"

namespace korvex::bench {

// A controller link over the platform's real clients, talking to this build's
// emulator running the scenario, with its first USB controller selected.
class EmulatedLink {
public:
    explicit EmulatedLink(const std::string &scenarioJson = "{}");

    // False, saying why on standard error, when the emulator did not start or its
    // first USB controller has no HID interface.
    bool ready() const { return ready_; }
    link::ControllerLink &link() { return *link_; }
    platform::Sleeper &sleeper() { return sleeper_; }

private:
    std::unique_ptr<test::EmulatorProcess> emulator_;
    std::unique_ptr<platform::RegistryHive> hive_;
    // The platform clients find the emulator's sockets where it was started.
    std::unique_ptr<platform::SocketDriverDevice> driverDevice_;
    std::unique_ptr<platform::Hid> hid_;
    platform::SystemSleeper sleeper_;
    std::unique_ptr<link::ControllerLink> link_;
    bool ready_ = false;
};

}  // namespace korvex::bench
