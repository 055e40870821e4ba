/*
 * Exchanges command bytes with a USB controller over HID feature reports, one byte out and one
 * reply byte back before the next is sent. hidExchange opens the device, turns away Vantro
 * controllers without the byte protocol, then runs the loop, with readFeatureReply fetching each
 * answer. The capacity argument works both ways: room in reply on entry, number of bytes exchanged
 * on return.
 */
#include "link/controllerlink.h"
#include "link/linkresult.h"
#include "platform/hid/hid.h"
#include "platform/system/sleeper.h"

namespace korvex::link {

namespace {
constexpr uint8_t kNotReady = 0xFF;
constexpr uint8_t kNoReply = 0xCC;
constexpr unsigned kTransferPauseMs = 1;
constexpr unsigned kNotReadyPollMs = 10;
// Vantro controllers with this bit clear in their HID version do not speak the
// byte protocol.
constexpr uint16_t kByteProtocolVersionBit = 0x8000;
}  // namespace

// Byte 0 of the report is the report ID, so the answer is byte 1. A read shorter than two bytes
// counts as failed and leaves replyByte as it was.
bool ControllerLink::readFeatureReply(uint8_t &replyByte) {
    uint8_t report[2] = {0, 0};
    if (hidHandle_->getFeatureReport(report, sizeof report) < static_cast<int>(sizeof report)) {
        return false;
    }
    replyByte = report[1];
    return true;
}

int32_t ControllerLink::hidExchange(const uint8_t *bytes, size_t count, uint8_t *reply,
                                    size_t &capacity) {
    closeBootloaderHandle();
    featureOnlyOpen_ = true;
    // A device that does not open still gives kLinkDone; only the capacity of 0 tells the caller
    // that nothing was exchanged.
    if (!openHidHandle()) {
        capacity = 0;
        return kLinkDone;
    }
    if (hidHandle_->productString().find(L"Vantro") != std::wstring::npos) {
        platform::HidAttributes attributes;
        // A version of 0x0123 has bit 0x8000 clear and is refused here, while 0x8123 goes on to
        // the exchange.
        if (hidHandle_->attributes(attributes) &&
            (attributes.versionNumber & kByteProtocolVersionBit) == 0) {
            vantroFirmwareVersion_ = attributes.versionNumber;
            capacity = 0;
            return kLinkVantroController;
        }
    } else {
        vantroFirmwareVersion_ = 0;
    }
    hidHandle_->setNonBlocking(true);
    // One reply budget covers the whole exchange, not each byte.
    int32_t elapsedMs = 0;
    // capacity is overwritten on the way out, so the room in reply is kept apart. Replies beyond
    // that room are read but dropped, and a full success still reports count.
    const size_t replyCapacity = capacity;
    for (size_t index = 0; index < count; ++index) {
        const uint8_t report[2] = {0, bytes[index]};
        if (hidHandle_->sendFeatureReport(report, sizeof report) < 0) {
            capacity = index;
            return kLinkExchangeFailed;
        }
        sleeper_.sleepMs(kTransferPauseMs);
        uint8_t replyByte = kNoReply;
        bool received = readFeatureReply(replyByte);
        // The controller answers 0xFF while it is busy; poll within the reply budget.
        while (received && replyByte == kNotReady) {
            sleeper_.sleepMs(kNotReadyPollMs);
            elapsedMs += static_cast<int32_t>(kNotReadyPollMs);
            // Only the 10 ms polls count towards the budget. With a budget of 50 the fifth busy
            // answer ends the wait without another read; received is still true, so 0xFF is stored
            // as the reply and the exchange goes on. Later bytes that meet a busy controller then
            // get one poll pause each.
            if (elapsedMs >= hidReplyBudgetMs_) {
                break;
            }
            received = readFeatureReply(replyByte);
        }
        // If the read for the second of three bytes fails, reply[1] becomes 0xCC and capacity 1,
        // the number of bytes answered before it.
        if (!received) {
            if (index < replyCapacity) {
                reply[index] = kNoReply;
            }
            capacity = index;
            return kLinkExchangeFailed;
        }
        sleeper_.sleepMs(kTransferPauseMs);
        if (index < replyCapacity) {
            reply[index] = replyByte;
        }
    }
    capacity = count;
    return kLinkDone;
}

}  // namespace korvex::link
