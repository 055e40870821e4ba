/*
 * Talks to the serial touch driver through its virtual HID device. tunnelRequest packs a request
 * code and its data into one feature report, and the other methods here build on it: counting and
 * listing controllers, selecting one and searching for the first that answers. The list holds the
 * number of controllers in byte 0 and their IDs from byte 1 on. A negative
 * currentSerialControllerId_ means that none has been chosen yet.
 */
#include <algorithm>
#include <cstring>

#include "link/controllerlink.h"
#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "link/littleendian.h"
#include "link/usbids.h"
#include "platform/hid/hid.h"

namespace korvex::link {

namespace {
// 1 + 4 + 4 bytes; the data starts right behind them.
constexpr size_t kTunnelHeaderSize = 9;  // report ID, request code, data length
constexpr size_t kTunnelReportSize = 512;
constexpr int32_t kHighestSerialControllerId = 17;
}  // namespace

// Opens the tunnel for this one request; the unique_ptr closes it on every return. A null buffer
// sends the bare header whatever size says, and size itself is never changed. The caller's buffer
// is overwritten only on success.
int32_t ControllerLink::tunnelRequest(uint32_t code, uint8_t *buffer, uint32_t &size) {
    const uint32_t dataLength = buffer != nullptr ? size : 0;
    // The report buffer has room for this much data only.
    if (dataLength > kMaxTunnelData) {
        return kLinkTransferFailed;
    }
    std::unique_ptr<platform::HidDevice> tunnel = hid_.openFirst(
        kVendorId, kSerialTunnelProductId,
        featureOnlyOpen_ ? platform::HidOpenMode::FeatureOnly : platform::HidOpenMode::ReadWrite);
    if (!tunnel) {
        return kLinkTransferFailed;
    }
    tunnel->setNonBlocking(true);
    uint8_t report[kTunnelReportSize] = {};
    // Selecting a controller sends code 0x222010 as bytes 10 20 22 00, then length 4 as 04 00 00
    // 00, then the ID: 13 bytes with the report ID.
    storeU32(report + 1, code);
    storeU32(report + 5, dataLength);
    if (dataLength > 0) {
        std::memcpy(report + kTunnelHeaderSize, buffer, dataLength);
    }
    const size_t reportLength = kTunnelHeaderSize + dataLength;
    // The driver writes its answer over the data; a report that came back short
    // would hand the caller its own request bytes as the answer.
    if (tunnel->getFeatureReport(report, reportLength) != static_cast<int>(reportLength)) {
        return kLinkTransferFailed;
    }
    if (dataLength > 0) {
        std::memcpy(buffer, report + kTunnelHeaderSize, dataLength);
    }
    return kLinkDone;
}

int32_t ControllerLink::serialDriverRequest(uint32_t code, uint8_t *buffer, uint32_t &size) {
    // The search uses tunnelRequest directly, so it does not come back into this method while the
    // ID is still negative.
    if (currentSerialControllerId_ < 0) {
        currentSerialControllerId_ = findSerialController(0);
    }
    return tunnelRequest(code, buffer, size) == kLinkDone ? kLinkDone : kLinkRequestFailed;
}

// Refreshes the count and the list, each by its own request. A failed count gives 0, and a
// driver's count of 300 is taken as 254. The list is cleared first so that no IDs from an earlier
// read remain.
uint32_t ControllerLink::serialControllerCount() {
    uint8_t countBuffer[4] = {};
    uint32_t countSize = sizeof countBuffer;
    serialControllerCount_ =
        tunnelRequest(IOCTL_GET_CONTROLLER_COUNT, countBuffer, countSize) == kLinkDone
            ? std::min(loadU32(countBuffer), kMostControllers)
            : 0;
    serialControllerList_.fill(0);
    uint32_t listSize = kControllerListSize;
    serialListValid_ = tunnelRequest(IOCTL_GET_CONTROLLER_LIST, serialControllerList_.data(),
                                     listSize) == kLinkDone;
    return serialControllerCount_;
}

// The index counts from 1, as byte 0 of the list is the count. With a list of 2, 5, 9, index 2
// selects ID 9 and index 3 is refused.
int32_t ControllerLink::selectSerialController(uint32_t index) {
    serialControllerCount();
    const uint8_t position = static_cast<uint8_t>(index);
    if (!serialListValid_ || position > serialControllerList_[0]) {
        return kLinkExchangeFailed;
    }
    currentSerialControllerId_ = serialControllerList_[position];
    uint8_t buffer[4];
    storeU32(buffer, static_cast<uint32_t>(currentSerialControllerId_));
    uint32_t size = sizeof buffer;
    return tunnelRequest(IOCTL_SELECT_CONTROLLER, buffer, size);
}

// Tries the IDs after start, up to 17, and returns the ID the driver wrote into the buffer for the
// first select that succeeds. A start of -1 begins at ID 0, a start of 0 at ID 1. The result -1
// stands for a start out of range; a search without an answer ends with 17.
int32_t ControllerLink::findSerialController(int32_t start) {
    if (start < -1 || start > 16) {
        return -1;
    }
    for (int32_t id = start + 1; id <= kHighestSerialControllerId; ++id) {
        uint8_t buffer[4];
        storeU32(buffer, static_cast<uint32_t>(id));
        uint32_t size = sizeof buffer;
        if (tunnelRequest(IOCTL_SELECT_CONTROLLER, buffer, size) == kLinkDone) {
            return static_cast<int32_t>(loadU32(buffer));
        }
    }
    return kHighestSerialControllerId;
}

}  // namespace korvex::link
