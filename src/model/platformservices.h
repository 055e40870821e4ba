#pragma once

namespace korvex::platform {
class RegistryHive;
class DriverDevice;
class Hid;
class DisplaySource;
class Sleeper;
}  // namespace korvex::platform

namespace korvex::model {

// The platform services the device model talks through. The program entry
// builds the real ones; tests hand in their own. None is owned here.
struct PlatformServices {
    platform::RegistryHive &registry;
    platform::DriverDevice &driverDevice;
    platform::Hid &hid;
    platform::DisplaySource &displays;
    platform::Sleeper &sleeper;
};

}  // namespace korvex::model
