#include "link/controllerlink.h"
#include "link/ioctlcodes.h"
#include "link/linkresult.h"

namespace korvex::link {

int32_t ControllerLink::tunnelExchange(const uint8_t *bytes, size_t count, uint8_t *reply,
                                       size_t &capacity) {
    if (currentSerialControllerId_ < 0) {
        currentSerialControllerId_ = findSerialController(0);
    }
    const size_t replyCapacity = capacity;
    for (size_t index = 0; index < count; ++index) {
        uint8_t buffer[3] = {static_cast<uint8_t>(tunnelReplyTimeoutMs_ >> 8),
                             static_cast<uint8_t>(tunnelReplyTimeoutMs_ & 0xFF), bytes[index]};
        uint32_t size = sizeof buffer;
        // A byte whose request failed has no reply; taking the buffer would hand the
        // caller its own command byte as the controller's answer.
        if (tunnelRequest(IOCTL_EXCHANGE_BYTE, buffer, size) != kLinkDone) {
            if (index < replyCapacity) {
                reply[index] = 0xCC;
            }
            capacity = index;
            return kLinkExchangeFailed;
        }
        if (index < replyCapacity) {
            reply[index] = buffer[2];
        }
    }
    capacity = count;
    return kLinkDone;
}

}  // namespace korvex::link
