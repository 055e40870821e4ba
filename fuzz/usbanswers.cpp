// Feeds arbitrary answers of the USB driver's device to the link: the controller count and
// list, the selection by list index and plain requests of any size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/controllerlink.h"
#include "link/ioctlcodes.h"
#include "support/fuzzdevices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace korvex;
    fuzz::FuzzedPlatform fuzzed(data, size);
    fuzz::FuzzBytes &input = fuzzed.input;
    link::ControllerLink controllerLink(fuzzed.hive, fuzzed.driver, fuzzed.hid, fuzzed.sleeper);

    controllerLink.usbControllerCount();
    controllerLink.loadUsbControllerList();
    while (!input.empty()) {
        const uint8_t step = input.byte();
        if (step < 0x80) {
            controllerLink.selectUsbController(step, false);
        } else {
            std::vector<uint8_t> buffer(input.byte());
            uint32_t length = static_cast<uint32_t>(buffer.size());
            controllerLink.usbDriverRequest(link::IOCTL_GET_UNIT_NUMBER,
                                            buffer.empty() ? nullptr : buffer.data(), length);
        }
    }
    return 0;
}
