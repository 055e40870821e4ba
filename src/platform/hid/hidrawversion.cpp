#include "platform/hid/hidrawversion.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace korvex::platform {

namespace fs = std::filesystem;

std::optional<uint16_t> inputDeviceVersion(const std::string &hidDeviceFolder) {
    std::error_code error;
    const fs::path hidDevice(hidDeviceFolder);
    std::vector<fs::path> inputs;
    for (const fs::directory_entry &entry : fs::directory_iterator(hidDevice / "input", error)) {
        inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path &input : inputs) {
        std::ifstream file(input / "id/version");
        std::string text;
        if (std::getline(file, text) && !text.empty()) {
            char *end = nullptr;
            const unsigned long version = std::strtoul(text.c_str(), &end, 16);
            if (end != text.c_str() && version <= 0xFFFF) {
                return static_cast<uint16_t>(version);
            }
        }
    }
    return std::nullopt;
}

std::optional<uint16_t> hidrawVersion(const std::string &hidrawPath, uint16_t releaseNumber,
                                      const std::string &sysfs) {
    std::error_code error;
    const fs::path hidDevice = fs::canonical(
        fs::path(sysfs) / "class/hidraw" / fs::path(hidrawPath).filename() / "device", error);
    if (error) {
        return std::nullopt;
    }
    if (fs::exists(hidDevice.parent_path() / "bInterfaceNumber", error)) {
        return releaseNumber;  // a USB interface: hidapi read its device's bcdDevice
    }
    return inputDeviceVersion(hidDevice.string());
}

}  // namespace korvex::platform
