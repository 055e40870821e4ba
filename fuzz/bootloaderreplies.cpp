// Feeds arbitrary boot-loader replies (input reports of any length, failed writes and
// opens) to the link's boot-loader exchange, with reply buffers of any size, and
// reads the late answers that may follow.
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
        // Late answers as the report procedure waits for them.
        uint8_t late[link::ControllerLink::kBootloaderReportSize] = {};
        controllerLink.readBootloaderAnswer(late);
        if (input.byte() == 0) {
            controllerLink.closeBootloaderHandle();
        }
    }
    return 0;
}
