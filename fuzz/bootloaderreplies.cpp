// Feeds arbitrary boot-loader replies (input reports of any length, failed writes and
// opens) to the link's boot-loader exchange, with reply buffers of any size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/controllerlink.h"
#include "platform/registry.h"
#include "support/fuzzdevices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace korvex;
    fuzz::FuzzBytes input(data, size);
    fuzz::FuzzDriverDevice driver(input);
    fuzz::FuzzHid hid(input);
    fuzz::NoSleeper sleeper;
    const platform::RegistryHive hive("/nonexistent/korvex-fuzz/registry.reg");
    link::ControllerLink controllerLink(hive, driver, hid, sleeper);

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
