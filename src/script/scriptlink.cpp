#include "script/scriptlink.h"

#include <algorithm>
#include <iterator>

#include "link/ioctlcodes.h"
#include "link/littleendian.h"
#include "model/commandbytes.h"
#include "model/qwdriverinterface.h"

namespace korvex::script {

namespace {

constexpr uint8_t kNoReply = 0xCC;
constexpr size_t kByteReplySize = 115;
constexpr size_t kRamReplySize = 200;
constexpr size_t kCommandScanLength = 10;

// A framed command's replies, preset so that a silent controller shows 0xCC.
void sendFramed(model::QWDriverInterface &deviceModel, const uint8_t (&command)[4],
                uint8_t (&reply)[kRamReplySize]) {
    std::fill(std::begin(reply), std::end(reply), kNoReply);
    size_t capacity = sizeof reply;
    deviceModel.exchangeBytes(command, sizeof command, reply, capacity);
}

}  // namespace

uint8_t ScriptLink::sendByte(uint8_t byte) {
    // Only byte 0 starts as 0xCC and the rest as zero, which is enough because byte 0 alone is
    // returned.
    uint8_t reply[kByteReplySize] = {kNoReply};
    size_t capacity = sizeof reply;
    deviceModel_.exchangeBytes(&byte, 1, reply, capacity);
    return reply[0];
}

uint8_t ScriptLink::sendByteWaiting(uint8_t byte, uint16_t waitMs) {
    const int32_t hidBudget = deviceModel_.hidReplyBudget();
    const uint16_t tunnelTimeout = deviceModel_.tunnelReplyTimeout();
    deviceModel_.setHidReplyBudget(std::max<int32_t>(hidBudget, waitMs));
    deviceModel_.setTunnelReplyTimeout(std::max(tunnelTimeout, waitMs));
    const uint8_t reply = sendByte(byte);
    deviceModel_.setHidReplyBudget(hidBudget);
    deviceModel_.setTunnelReplyTimeout(tunnelTimeout);
    return reply;
}

int32_t ScriptLink::open() {
    if (deviceModel_.isDriverPresent()) {
        deviceModel_.refreshLists();
        return deviceModel_.controllerCount();
    }
    if (!deviceModel_.isBootloaderMode() && !deviceModel_.controllerHidPath().empty()) {
        // Wakes the controller's byte protocol; the answer does not matter.
        uint8_t reply[kByteReplySize] = {};
        size_t capacity = sizeof reply;
        deviceModel_.exchangeHidBytes(&model::kFirmwareVersionCommand, 1, reply, capacity);
    }
    return deviceModel_.hidControllerCount();
}

int32_t ScriptLink::close() {
    return 0;
}

int32_t ScriptLink::currentController() {
    return deviceModel_.currentController();
}

int32_t ScriptLink::selectController(int32_t index) {
    if (!deviceModel_.isDriverPresent()) {
        deviceModel_.selectHidController(index);
    }
    deviceModel_.selectController(index, true, true);
    return 0;
}

int32_t ScriptLink::controllerCount() {
    if (deviceModel_.isDriverPresent()) {
        return deviceModel_.controllerCount();
    }
    return deviceModel_.hidControllerCount();
}

uint32_t ScriptLink::driverReady() {
    if (!deviceModel_.isDriverPresent()) {
        return 0;
    }
    // Zeroed first, so a request that fills in nothing reads as 0, the same answer as without a
    // driver.
    uint8_t buffer[8] = {};
    uint32_t size = sizeof buffer;
    deviceModel_.driverRequest(link::IOCTL_GET_DRIVER_READY, buffer, size);
    return link::loadU32(buffer);
}

void ScriptLink::sendReport(const uint8_t *report, uint8_t *reply) {
    size_t capacity = kScriptReportSize;
    deviceModel_.exchangeBytes(report, kScriptReportSize, reply, capacity);
}

bool ScriptLink::readReportAnswer(uint8_t *reply) {
    return deviceModel_.isBootloaderMode() && deviceModel_.readBootloaderAnswer(reply);
}

size_t ScriptLink::commandLength(const uint8_t *command) {
    const uint8_t *bytes = command + 1;
    int zeros = 0;
    size_t length = 0;  // one more than the position of the last non-zero byte so far
    // The third zero ends the scan, and zeros count in total, not in a row. For 01 00 02 00 03 00
    // the third zero is at position 5 and the length is 5, so inner zeros are kept. For 76 00 00
    // 00 it is 1. With fewer than three zeros in the ten bytes the result is 0.
    for (size_t position = 0; position < kCommandScanLength; ++position) {
        if (bytes[position] != 0) {
            length = position + 1;
        } else if (++zeros == 3) {
            return length;
        }
    }
    return 0;
}

void ScriptLink::sendCommand(const uint8_t *command, uint8_t *reply, uint32_t &count) {
    // Byte 0 is left out on both sides, which leaves 64 bytes for the reply. The count given back
    // is taken from capacity after the exchange.
    size_t capacity = kScriptReportSize - 1;
    deviceModel_.exchangeBytes(command + 1, commandLength(command), reply + 1, capacity);
    count = static_cast<uint32_t>(capacity);
}

bool ScriptLink::readRam(uint8_t address, uint8_t &value) {
    uint8_t reply[kRamReplySize];
    sendFramed(deviceModel_, {0x01, 0xF5, address, 0x0D}, reply);
    // The value is the fourth reply byte. The result is true either way, so a silent controller
    // shows only as 0xCC in value.
    value = reply[3];
    return true;
}

bool ScriptLink::writeRam(uint8_t first, uint8_t second) {
    uint8_t reply[kRamReplySize];
    // The second argument goes out before the first, each in its own frame, and both replies are
    // dropped.
    sendFramed(deviceModel_, {0x01, 0xFB, second, 0x0D}, reply);
    sendFramed(deviceModel_, {0x01, 0xFC, first, 0x0D}, reply);
    return true;
}

int32_t ScriptLink::findBootloader() {
    return deviceModel_.findBootloader() ? 1 : 0;
}

}  // namespace korvex::script
