#include "platform/system/platformversion.h"

#include <sys/utsname.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace korvex::platform {

namespace {

bool readNumber(std::string_view text, uint32_t &number) {
    if (text.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<PlatformVersion> platformVersion() {
    const char *setting = std::getenv("KORVEX_PLATFORM_VERSION");
    if (setting == nullptr || *setting == '\0') {
        return PlatformVersion{};
    }
    const std::string_view text(setting);
    const size_t dot = text.find('.');
    PlatformVersion version;
    if (dot == std::string_view::npos || !readNumber(text.substr(0, dot), version.majorVersion) ||
        !readNumber(text.substr(dot + 1), version.minorVersion)) {
        return std::nullopt;
    }
    return version;
}

bool kernelIsSixtyFourBit() {
    utsname system{};
    if (uname(&system) != 0) {
        return false;
    }
    // The kernel names its machine x86_64, aarch64, ppc64le, riscv64 and so on; a
    // 32-bit personality (setarch i686) reports the 32-bit name, as a 32-bit
    // Windows would.
    const std::string_view machine(system.machine);
    return machine.find("64") != std::string_view::npos || machine == "s390x" || machine == "alpha";
}

}  // namespace korvex::platform
