#include <algorithm>
#include <cstring>

#include "link/controllerlink.h"
#include "link/linkresult.h"
#include "link/usbids.h"
#include "platform/hid.h"

namespace korvex::link {

namespace {
// The boot loader's answer that reaches the caller, from reply byte 1 on.
constexpr size_t kAnswerBytes = 10;
// A device answers each report after it took it, a little after the write returned
// (at once only where the write waits for the answer). Waiting for it keeps each answer
// with its report, where reading without a pause would hand the caller an empty reply
// (status 0, "taken") or the answer to the report before; and a sender that waits is
// never further ahead of the device than one report.
constexpr int kAnswerWaitMs = 250;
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
    uint8_t answer[kBootloaderReportSize] = {};
    const int received =
        bootloaderHandle_->readInputReportWithin(answer, sizeof answer, kAnswerWaitMs);
    if (received > 0) {
        std::memcpy(reply + 1, answer, std::min(kAnswerBytes, static_cast<size_t>(received)));
    }
    return kLinkDone;
}

}  // namespace korvex::link
