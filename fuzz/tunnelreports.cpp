// Feeds arbitrary feature reports of the serial driver's tunnel to the link: the controller
// count and list, selection, requests of any size and command-byte exchanges through the
// tunnel and over a controller's own HID interface.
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
    controllerLink.setHidReplyBudget(0);
    controllerLink.setTunnelReplyTimeout(0);

    controllerLink.serialControllerCount();
    while (!input.empty()) {
        const uint8_t step = input.byte();
        const uint8_t command[] = {input.byte(), input.byte(), input.byte()};
        std::vector<uint8_t> buffer(input.byte() * 2u);
        uint32_t length = static_cast<uint32_t>(buffer.size());
        size_t capacity = buffer.size();
        switch (step % 5) {
            case 0:
                controllerLink.selectSerialController(input.byte());
                break;
            case 1:
                controllerLink.findSerialController(static_cast<int8_t>(input.byte()));
                break;
            case 2:
                controllerLink.serialDriverRequest(
                    link::IOCTL_GET_UNIT_NUMBER, buffer.empty() ? nullptr : buffer.data(), length);
                break;
            case 3:
                controllerLink.tunnelExchange(command, 1 + step % 3, buffer.data(), capacity);
                break;
            default:
                controllerLink.setControllerHidPath("fuzzed");
                controllerLink.hidExchange(command, 1 + step % 3, buffer.data(), capacity);
                break;
        }
    }
    return 0;
}
