/*
 * Builds the joint list of serial and USB controllers and moves the selection within it.
 * Enumeration steps each driver through its own positions, reads the id, key and display text of
 * each controller, and appends serial controllers before USB ones. The rest of the model names a
 * controller by its index from 0 in that list, while the drivers count from 1 separately;
 * selectController gets from one to the other through the record's kind and driverIndex.
 */
#include <cstdio>
#include <cstring>

#include "link/controllerlink.h"
#include "link/driverbuffers.h"
#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "model/controllerrecord.h"
#include "model/qwdriverinterface.h"
#include "platform/hive/registryoperation.h"

namespace korvex::model {

namespace {

constexpr size_t kParametersKeySize = 200;

// The number is written in upper-case hex without padding, so 10 after a prefix ending in Korvexs
// gives KorvexsA\parameters. Text beyond 199 characters would be cut.
std::string parametersKey(const char *driverKey, uint32_t number) {
    char key[kParametersKeySize];
    std::snprintf(key, sizeof key, "%s%X%s", driverKey, number, "\\parameters");
    return key;
}

// The driver's answer need not end in a zero byte within its 100 bytes; one byte
// stays for the terminator the text had in the driver's buffer.
std::string displayText(const uint8_t (&answer)[link::kControllerDisplaySize]) {
    const size_t limit = sizeof answer - 1;
    const void *zero = std::memchr(answer, 0, limit);
    const size_t length =
        zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t *>(zero) - answer) : limit;
    return std::string(reinterpret_cast<const char *>(answer), length);
}

}  // namespace

void QWDriverInterface::enumerateControllers() {
    // Reading a controller's details means selecting it in its driver, so both current ids are
    // noted before the loops disturb them.
    const int32_t rememberedSerialId = link_->currentSerialControllerId();
    const uint32_t rememberedUsbId = link_->currentUsbControllerId();
    selection_.list.clear();
    // Positions count from 1, so a 0 left here means that no controller with the remembered id was
    // met.
    uint32_t rememberedSerialPosition = 0;
    uint32_t rememberedUsbPosition = 0;

    const uint32_t serialCount = link_->serialControllerCount();
    for (uint32_t position = 1; position <= serialCount; ++position) {
        link_->selectSerialController(position);
        ControllerRecord record;
        record.kind = kSerialController;
        record.driverIndex = position;
        record.controllerId = static_cast<uint32_t>(link_->currentSerialControllerId());
        if (link_->currentSerialControllerId() == rememberedSerialId) {
            rememberedSerialPosition = position;
        }
        record.parametersKey =
            parametersKey("SYSTEM\\CurrentControlSet\\Services\\Korvexs\\Korvexs", position);
        uint8_t display[link::kControllerDisplaySize] = {};
        uint32_t size = sizeof display;
        link_->serialDriverRequest(link::IOCTL_GET_CONTROLLER_DISPLAY, display, size);
        record.displayText = displayText(display);
        selection_.list.push_back(record);
    }

    const uint32_t usbCount = link_->usbControllerCount();
    for (uint32_t position = 1; position <= usbCount; ++position) {
        link_->selectUsbController(position, true);
        ControllerRecord record;
        record.kind = kUsbController;
        record.driverIndex = position;
        record.controllerId = link_->currentUsbControllerId();
        if (record.controllerId == rememberedUsbId) {
            rememberedUsbPosition = position;
        }
        // USB keys are numbered by the unit the driver reports, not by list position as the serial
        // ones are: unit 3 at position 1 gives ...\Korvexu3\parameters.
        link::WordBuffer unit;
        uint32_t unitSize = unit.kSize;
        link_->usbDriverRequest(link::IOCTL_GET_UNIT_NUMBER, unit.data(), unitSize);
        record.parametersKey =
            parametersKey("SYSTEM\\CurrentControlSet\\Services\\Korvexu\\Korvexu", unit.value());
        uint8_t display[link::kControllerDisplaySize] = {};
        uint32_t size = sizeof display;
        link_->usbDriverRequest(link::IOCTL_GET_CONTROLLER_DISPLAY, display, size);
        record.displayText = displayText(display);
        selection_.list.push_back(record);
    }

    // Put both drivers back on the controllers they had selected before.
    link_->selectSerialController(rememberedSerialPosition);
    link_->selectUsbController(rememberedUsbPosition, true);
}

int32_t QWDriverInterface::controllerCount() const {
    return static_cast<int32_t>(selection_.list.size());
}

const ControllerRecord *QWDriverInterface::controllerRecord(int32_t index) const {
    if (index < 0 || index >= controllerCount()) {
        return nullptr;
    }
    // Points into the list, so it holds only until enumerateControllers clears and refills it.
    return &selection_.list[static_cast<size_t>(index)];
}

const ControllerRecord *QWDriverInterface::currentControllerRecord() const {
    return controllerRecord(selection_.current);
}

int32_t QWDriverInterface::selectInDriver(const ControllerRecord &record, bool findHidPath) {
    switch (record.kind) {
        case kSerialController:
            return link_->selectSerialController(record.driverIndex);
        case kUsbController:
            return link_->selectUsbController(record.driverIndex, findHidPath);
        default:
            return link::kLinkRequestFailed;
    }
}

// An index outside the list selects nothing: it is stored all the same, currentControllerRecord
// then returns null, and the return value is the list's size instead of a link result.
int32_t QWDriverInterface::selectController(int32_t index, bool reloadSettings, bool findHidPath) {
    const platform::RegistryOperation hiveOperation;
    selection_.current = index;
    const ControllerRecord *record = controllerRecord(index);
    if (record == nullptr) {
        return controllerCount();
    }
    // The driver has to be switched before the reload, whose requests go to whichever controller
    // is selected. With reloadSettings the caller gets the reload's result, which is 0, and not
    // the one from the driver.
    const int32_t selected = selectInDriver(*record, findHidPath);
    if (reloadSettings) {
        return loadControllerSettings();
    }
    return selected;
}

}  // namespace korvex::model
