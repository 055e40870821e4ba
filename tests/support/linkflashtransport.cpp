/*
 * Carries flash traffic over a controller link, with the byte path fixed at construction. Single
 * bytes go through the HID or tunnel exchange, while reports go to the boot loader whichever path
 * was chosen.
 */
#include "support/linkflashtransport.h"

#include <algorithm>

namespace korvex::test {

uint8_t LinkFlashTransport::sendByte(uint8_t byte) {
    // A silent controller leaves the preset reply.
    uint8_t reply[115] = {0xCC};
    size_t capacity = sizeof reply;
    if (path_ == BytePath::Hid) {
        link_.hidExchange(&byte, 1, reply, capacity);
    } else {
        link_.tunnelExchange(&byte, 1, reply, capacity);
    }
    return reply[0];
}

// Lengthens both reply limits for one byte and never shortens them: with a budget of 50, a wait of
// 2000 gives 2000 and a wait of 10 keeps 50. The link is shared, so the old values must go back
// before returning.
uint8_t LinkFlashTransport::sendByteWaiting(uint8_t byte, int waitMs) {
    const int32_t hidBudget = link_.hidReplyBudget();
    const uint16_t tunnelTimeout = link_.tunnelReplyTimeout();
    link_.setHidReplyBudget(std::max(hidBudget, waitMs));
    link_.setTunnelReplyTimeout(static_cast<uint16_t>(std::max<int>(tunnelTimeout, waitMs)));
    const uint8_t reply = sendByte(byte);
    link_.setHidReplyBudget(hidBudget);
    link_.setTunnelReplyTimeout(tunnelTimeout);
    return reply;
}

void LinkFlashTransport::sendReport(const uint8_t *report65, uint8_t *reply65) {
    size_t capacity = script::kFlashReportSize;
    link_.bootloaderExchange(report65, reply65, capacity);
}

bool LinkFlashTransport::readReportAnswer(uint8_t *reply65) {
    return link_.readBootloaderAnswer(reply65);
}

void LinkFlashTransport::sleepMs(int milliseconds) {
    sleeper_.sleepMs(static_cast<unsigned>(milliseconds));
}

}  // namespace korvex::test
