#pragma once

#include <string>

namespace korvex::platform {

// Locations of the Windows stand-ins, each overridable through its environment
// variable so that tests run in a private folder.
std::string registryHivePath();  // KORVEX_REGISTRY, /var/lib/korvex/registry.reg
std::string runtimeDir();        // KORVEX_RUNTIME_DIR, /run/korvex
std::string programFilesDir();   // KORVEX_PROGRAM_FILES, /opt
std::string windowsDir();        // KORVEX_WINDOWS_DIR, /usr/share/korvex
std::string commonAppDataDir();  // KORVEX_COMMON_APPDATA, /var/lib
std::string tempDir();           // TMPDIR, /tmp
std::string sysfsRoot();         // KORVEX_SYSFS_ROOT, /sys
// The machine's single-instance lock: one path for every process whatever its TMPDIR.
std::string instanceLockPath();  // KORVEX_INSTANCE_LOCK, /tmp/korvex-velmora.lock

std::string driverSocketPath();           // runtimeDir()/USBQmr
std::string hidHubSocketPath();           // runtimeDir()/hid
std::string emulatorControlSocketPath();  // runtimeDir()/emu
std::string debugLogPath();               // tempDir()/korvex.log
// The USB devices and interfaces that a removal deauthorised, for the rescan.
std::string deauthorizedDevicesPath();  // runtimeDir()/deauthorized-devices

}  // namespace korvex::platform
