#pragma once

#include <memory>

#include "model/platformservices.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/system/displays.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"

namespace korvex::app {

// The real platform services of a program that talks to the drivers. Built after
// the single-instance check so that a second instance touches nothing.
struct SystemServices {
    platform::RegistryHive registry;
    platform::SocketDriverDevice driverDevice;
    std::unique_ptr<platform::Hid> hid = platform::createSystemHid();
    platform::QtDisplaySource displays;
    platform::SystemSleeper sleeper;

    model::PlatformServices services() {
        return model::PlatformServices{registry, driverDevice, *hid, displays, sleeper};
    }
};

}  // namespace korvex::app
