#pragma once

#include <memory>
#include <string>

#include "link/controllerlink.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"
#include "support/emulatorprocess.h"

namespace korvex::test {

// The controller link to a running emulator, built as the program builds it: the
// emulator's hive, the driver socket, both HID backends and real pauses.
struct EmulatedLink {
    explicit EmulatedLink(const std::string &scenario)
        : emulator(scenario),
          hive(emulator.registryPath()),
          hid(platform::createSystemHid()),
          link(hive, driverDevice, *hid, sleeper) {}

    EmulatorProcess emulator;
    platform::RegistryHive hive;
    platform::SocketDriverDevice driverDevice;
    std::unique_ptr<platform::Hid> hid;
    platform::SystemSleeper sleeper;
    link::ControllerLink link;
};

}  // namespace korvex::test
