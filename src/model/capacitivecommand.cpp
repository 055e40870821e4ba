/*
 * Sends one fixed command to each listed controller that identifies itself as model 7, and returns
 * how many it was sent to.
 */
#include "model/commandbytes.h"
#include "model/qwdriverinterface.h"

namespace korvex::model {

namespace {
constexpr uint8_t kCapacitiveModelCode = 7;
const uint8_t kCapacitiveCommand[] = {0x01, 0xF4, 0x69, 0x0D};
}  // namespace

int32_t QWDriverInterface::sendCapacitiveCommand() {
    const int32_t remembered = selection_.current;
    beginCommunication();
    int32_t count = 0;
    for (int32_t index = 0; index < controllerCount(); ++index) {
        selectController(index, false, true);
        uint8_t reply[10] = {};
        size_t capacity = sizeof reply;
        exchangeBytes(&kIdentifyCommand, 1, reply, capacity);
        // The buffer starts zeroed, so an exchange that writes nothing reads as model 0 and is
        // passed over; 0x47 matches like 0x07.
        if ((reply[0] & 0x3F) == kCapacitiveModelCode) {
            uint8_t commandReply[10] = {};
            size_t commandCapacity = sizeof commandReply;
            exchangeBytes(kCapacitiveCommand, sizeof kCapacitiveCommand, commandReply,
                          commandCapacity);
            ++count;
        }
    }
    endCommunication();
    // The loop moved the selection, so the earlier index is put back.
    selectController(remembered, false, true);
    return count;
}

}  // namespace korvex::model
