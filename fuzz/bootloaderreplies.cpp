// Feeds arbitrary boot-loader replies (input reports of any length, failed writes and
// opens) to the link's boot-loader exchange, with reply buffers of any size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/controllerlink.h"
#include "support/fuzzdevices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace korvex;
    fuzz::FuzzedPlatform fuzzed(data, size);
    fuzz::FuzzBytes &input = fuzzed.input;
    link::ControllerLink controllerLink(fuzzed.hive, fuzzed.driver, fuzzed.hid, fuzzed.sleeper);

    while (!input.empty()) {
        uint8_t report[link::ControllerLink::kBootloaderReportSize] = {};
        report[1] = input.byte();
        std::vector<uint8_t> reply(input.byte());
        size_t capacity = reply.size();
        controllerLink.bootloaderExchange(report, reply.data(), capacity);
        if (input.byte() == 0) {
            controllerLink.closeBootloaderHandle();
        }
    }
    return 0;
}
