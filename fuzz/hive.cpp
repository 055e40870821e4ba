#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/hive/regtext.h"

// Whatever the bytes, reading them must not fail, and the text written from them
// must read back to the very same text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace korvex::platform;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::string written = writeRegText(parseRegText(text));
    if (writeRegText(parseRegText(written)) != written) {
        std::abort();
    }
    return 0;
}
