#include <algorithm>
#include <cstring>

#include "link/controllerlink.h"
#include "link/linkresult.h"
#include "link/usbids.h"
#include "platform/hid/hid.h"

namespace korvex::link {

namespace {
// The boot loader's answer that reaches the caller, from reply byte 1 on.
constexpr size_t kAnswerBytes = 10;
}  // namespace

int32_t ControllerLink::bootloaderExchange(const uint8_t *report, uint8_t *reply,
                                           size_t &capacity) {
    closeHidHandle();
    // Nothing is exchanged on any failure, and capacity says so.
    const size_t replyCapacity = capacity;
    capacity = 0;
    if (replyCapacity < kBootloaderReportSize) {
        return kLinkNothingToTalkTo;
    }
    if (!bootloaderHandle_) {
        featureOnlyOpen_ = false;
        bootloaderHandle_ =
            hid_.openFirst(kVendorId, kBootloaderProductId, platform::HidOpenMode::ReadWrite);
        if (!bootloaderHandle_) {
            return kLinkNothingToTalkTo;
        }
        bootloaderHandle_->setNonBlocking(true);
    }
    if (bootloaderHandle_->writeOutputReport(report, kBootloaderReportSize) < 0) {
        return kLinkNothingToTalkTo;
    }
    capacity = replyCapacity;
    std::memset(reply, 0, kBootloaderReportSize);
    readBootloaderAnswer(reply);
    return kLinkDone;
}

bool ControllerLink::readBootloaderAnswer(uint8_t *reply) {
    if (!bootloaderHandle_) {
        return false;
    }
    uint8_t answer[kBootloaderReportSize] = {};
    const int received = bootloaderHandle_->readInputReport(answer, sizeof answer);
    if (received <= 0) {
        return false;
    }
    std::memset(reply, 0, kBootloaderReportSize);
    std::memcpy(reply + 1, answer, std::min(kAnswerBytes, static_cast<size_t>(received)));
    return true;
}

}  // namespace korvex::link
