#include "platform/hid/hidhubcall.h"

#include "platform/system/deadline.h"
#include "platform/system/wire.h"

namespace korvex::platform::hub {

Reply call(int connectionFd, const std::vector<uint8_t> &request, int timeoutMs) {
    const Deadline deadline(timeoutMs);
    std::vector<uint8_t> body;
    if (!sendMessage(connectionFd, request, deadline.remainingMs())) {
        Reply lost;
        lost.errorText = "the HID hub connection is lost";
        return lost;
    }
    // Asleep in the kernel, as the driver device's answers are (socketdriverdevice.cpp).
    if (!receiveMessage(connectionFd, body, deadline.remainingMs())) {
        Reply lost;
        lost.errorText = "no answer from the HID hub in time";
        return lost;
    }
    return parseReply(body);
}

}  // namespace korvex::platform::hub
