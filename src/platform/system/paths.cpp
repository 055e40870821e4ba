#include "platform/system/paths.h"

#include <cstdlib>

namespace korvex::platform {

namespace {

// An empty variable counts as unset: a blank override would otherwise point every
// socket and file at the working folder.
std::string fromEnvironment(const char *name, const char *fallback) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

std::string inFolder(const std::string &folder, const char *name) {
    if (!folder.empty() && folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

}  // namespace

std::string registryHivePath() {
    return fromEnvironment("KORVEX_REGISTRY", "/var/lib/korvex/registry.reg");
}
std::string runtimeDir() {
    return fromEnvironment("KORVEX_RUNTIME_DIR", "/run/korvex");
}
std::string programFilesDir() {
    return fromEnvironment("KORVEX_PROGRAM_FILES", "/opt");
}
std::string windowsDir() {
    return fromEnvironment("KORVEX_WINDOWS_DIR", "/usr/share/korvex");
}
std::string commonAppDataDir() {
    return fromEnvironment("KORVEX_COMMON_APPDATA", "/var/lib");
}
std::string tempDir() {
    return fromEnvironment("TMPDIR", "/tmp");
}
std::string sysfsRoot() {
    return fromEnvironment("KORVEX_SYSFS_ROOT", "/sys");
}

std::string instanceLockPath() {
    return fromEnvironment("KORVEX_INSTANCE_LOCK", "/tmp/korvex-velmora.lock");
}

std::string driverSocketPath() {
    return inFolder(runtimeDir(), "USBQmr");
}
std::string hidHubSocketPath() {
    return inFolder(runtimeDir(), "hid");
}
std::string emulatorControlSocketPath() {
    return inFolder(runtimeDir(), "emu");
}
std::string debugLogPath() {
    return inFolder(tempDir(), "korvex.log");
}
std::string deauthorizedDevicesPath() {
    return inFolder(runtimeDir(), "deauthorized-devices");
}

}  // namespace korvex::platform
