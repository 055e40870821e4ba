/*
 * Carries the device model's traffic to one of the link's routes. Driver requests go to the serial
 * or USB driver by the kind of the current controller record; byte exchanges go to the boot
 * loader, the serial tunnel or HID. For an exchange, selection_ is consulted first and the
 * record's kind only when the driver is present and boot loader mode is off. The timeout setters
 * either follow the record's kind or address one route directly.
 */
#include <algorithm>
#include <cstring>

#include "link/controllerlink.h"
#include "link/linkresult.h"
#include "model/controllerrecord.h"
#include "model/qwdriverinterface.h"

namespace korvex::model {

// When no record or an unknown kind stops the request here, size and buffer stay untouched, so
// callers have to check the result before they believe size.
int32_t QWDriverInterface::driverRequest(uint32_t code, uint8_t *buffer, uint32_t &size) {
    const ControllerRecord *record = currentControllerRecord();
    if (record == nullptr) {
        return link::kLinkNothingToTalkTo;
    }
    switch (record->kind) {
        case kSerialController:
            return link_->serialDriverRequest(code, buffer, size);
        case kUsbController:
            return link_->usbDriverRequest(code, buffer, size);
        default:
            return link::kLinkRequestFailed;
    }
}

int32_t QWDriverInterface::exchangeBytes(const uint8_t *bytes, size_t count, uint8_t *reply,
                                         size_t &replyCapacity) {
    // replyCapacity goes in as the room in reply; it is zeroed where nothing is sent, so that the
    // offered room is not taken for a reply's length.
    const auto nothingExchanged = [&replyCapacity](int32_t result) {
        replyCapacity = 0;
        return result;
    };
    const auto toBootloader = [&]() {
        // The boot loader always takes a whole report; a shorter command is sent
        // padded with zeros rather than read past its end.
        uint8_t report[link::ControllerLink::kBootloaderReportSize] = {};
        std::memcpy(report, bytes, std::min(count, sizeof report));
        return link_->bootloaderExchange(report, reply, replyCapacity);
    };
    // An index of -1 means no controller is selected. Boot loader mode passes this check because
    // its exchange needs no controller record.
    if (selection_.current == -1 && !selection_.bootloaderMode) {
        return nothingExchanged(link::kLinkNothingToTalkTo);
    }
    // With two controllers an index of 2 lies past the last record, so only the boot loader can
    // still be reached.
    if (selection_.driverPresent && selection_.current >= controllerCount()) {
        return selection_.bootloaderMode ? toBootloader()
                                         : nothingExchanged(link::kLinkNothingToTalkTo);
    }
    if (selection_.bootloaderMode) {
        return toBootloader();
    }
    if (selection_.driverPresent) {
        const ControllerRecord *record = currentControllerRecord();
        if (record == nullptr) {
            return nothingExchanged(link::kLinkNothingToTalkTo);
        }
        switch (record->kind) {
            case kSerialController:
                return link_->tunnelExchange(bytes, count, reply, replyCapacity);
            case kUsbController:
                return link_->hidExchange(bytes, count, reply, replyCapacity);
            default:
                return nothingExchanged(link::kLinkRequestFailed);
        }
    }
    // Without the driver no record is consulted: whatever the index, the bytes go out over HID.
    return link_->hidExchange(bytes, count, reply, replyCapacity);
}

void QWDriverInterface::setReplyTimeout(uint16_t milliseconds) {
    const ControllerRecord *record = currentControllerRecord();
    if (record == nullptr) {
        return;
    }
    // A record of another kind changes neither timeout.
    if (record->kind == kSerialController) {
        link_->setTunnelReplyTimeout(milliseconds);
    } else if (record->kind == kUsbController) {
        link_->setHidReplyBudget(milliseconds);
    }
}

int32_t QWDriverInterface::hidReplyBudget() const {
    return link_->hidReplyBudget();
}

void QWDriverInterface::setHidReplyBudget(int32_t milliseconds) {
    link_->setHidReplyBudget(milliseconds);
}

uint16_t QWDriverInterface::tunnelReplyTimeout() const {
    return link_->tunnelReplyTimeout();
}

void QWDriverInterface::setTunnelReplyTimeout(uint16_t milliseconds) {
    link_->setTunnelReplyTimeout(milliseconds);
}

}  // namespace korvex::model
