// Feeds arbitrary text as a HID interface's path and as a device key's `Driver` value: the
// input up to its first zero byte is the path, what follows the value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/hidpathtext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const size_t split = text.find('\0');
    const std::string path = text.substr(0, split);
    const std::string driver = split == std::string::npos ? text : text.substr(split + 1);
    if (const auto prefix = korvex::link::parentInstancePrefix(path)) {
        // The prefix is cut from the path itself.
        if (path.find(*prefix) == std::string::npos) {
            __builtin_trap();
        }
    }
    korvex::link::driverInstanceNumber(driver);
    korvex::link::driverInstanceNumber(path);
    return 0;
}
