/*
 * Reaches controllers directly over HID by product id, apart from the drivers' list, and looks for
 * a device in bootloader mode.
 */
#include <string>

#include "link/controllerlink.h"
#include "link/usbids.h"
#include "model/qwdriverinterface.h"

namespace korvex::model {

int32_t QWDriverInterface::hidControllerCount() {
    return static_cast<int32_t>(link_->hidDeviceCount(link::kControllerProductId));
}

void QWDriverInterface::selectHidController(int32_t index) {
    // A negative index clears the path, so no HID controller is chosen. The handle is closed after
    // the change so that one opened for the earlier path is not kept.
    link_->setControllerHidPath(
        index >= 0 ? link_->hidDevicePath(link::kControllerProductId, static_cast<size_t>(index))
                   : std::string());
    link_->closeHidHandle();
}

const std::string &QWDriverInterface::controllerHidPath() const {
    return link_->controllerHidPath();
}

int32_t QWDriverInterface::exchangeHidBytes(const uint8_t *bytes, size_t count, uint8_t *reply,
                                            size_t &replyCapacity) {
    return link_->hidExchange(bytes, count, reply, replyCapacity);
}

bool QWDriverInterface::findBootloader() {
    // Both handles are closed before counting, so none from before the search stays open, whatever
    // it finds.
    link_->closeHidHandle();
    link_->closeBootloaderHandle();
    selection_.bootloaderMode = link_->hidDeviceCount(link::kBootloaderProductId) > 0;
    return selection_.bootloaderMode;
}

bool QWDriverInterface::readBootloaderAnswer(uint8_t *reply) {
    return link_->readBootloaderAnswer(reply);
}

}  // namespace korvex::model
