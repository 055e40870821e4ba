#include "platform/hidhubcall.h"

#include "platform/deadline.h"
#include "platform/wire.h"

namespace korvex::platform::hub {

// The hub answers within microseconds; watching for its reply spares the wake-up
// from sleep that would cost more than the call itself.
constexpr std::chrono::microseconds kWatchForReply{200};

Reply call(int connectionFd, const std::vector<uint8_t> &request, int timeoutMs) {
    const Deadline deadline(timeoutMs);
    std::vector<uint8_t> body;
    if (!sendMessage(connectionFd, request, deadline.remainingMs())) {
        Reply lost;
        lost.errorText = "the HID hub connection is lost";
        return lost;
    }
    watchForReadable(connectionFd, kWatchForReply);
    if (!receiveMessage(connectionFd, body, deadline.remainingMs())) {
        Reply lost;
        lost.errorText = "no answer from the HID hub in time";
        return lost;
    }
    return parseReply(body);
}

}  // namespace korvex::platform::hub
