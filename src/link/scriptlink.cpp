/*
 * Gives scripts plain functions over the one registered device model. With a driver present, lists
 * and selection go through the model; without one, controllers are counted and picked straight
 * from the HID listing. Byte exchanges go through the model's exchangeBytes, apart from the
 * wake-up in scriptOpen. Each function that needs the model checks for it first and returns a
 * fixed value when none is registered.
 */
#include "link/scriptlink.h"

#include <algorithm>
#include <iterator>

#include "link/ioctlcodes.h"
#include "link/littleendian.h"
#include "link/usbids.h"
#include "model/qwdriverinterface.h"

namespace korvex::link {

namespace {

model::QWDriverInterface *registeredModel = nullptr;

constexpr uint8_t kNoReply = 0xCC;
constexpr uint8_t kFirmwareVersionCommand = 0x76;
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

// Stores the bare pointer without owning it, so the model must be unregistered with null before it
// is destroyed.
void registerDeviceModel(model::QWDriverInterface *deviceModel) {
    registeredModel = deviceModel;
}

uint8_t scriptSendByte(uint8_t byte) {
    if (registeredModel == nullptr) {
        return 255;
    }
    // Only element 0 is preset to 0xCC, which is enough as just that one is returned; 255 stands
    // for no model.
    uint8_t reply[kByteReplySize] = {kNoReply};
    size_t capacity = sizeof reply;
    registeredModel->exchangeBytes(&byte, 1, reply, capacity);
    return reply[0];
}

int32_t scriptOpen() {
    if (registeredModel == nullptr) {
        return 0;
    }
    // The lists are refreshed before the count is taken, so a script sees the controllers present
    // now; scriptControllerCount does not refresh.
    if (registeredModel->isDriverPresent()) {
        registeredModel->refreshLists();
        return registeredModel->controllerCount();
    }
    ControllerLink &link = registeredModel->controllerLink();
    if (!registeredModel->isBootloaderMode() && !link.controllerHidPath().empty()) {
        // Wakes the controller's byte protocol; the answer does not matter.
        uint8_t reply[kByteReplySize] = {};
        size_t capacity = sizeof reply;
        link.hidExchange(&kFirmwareVersionCommand, 1, reply, capacity);
    }
    return static_cast<int32_t>(link.hidDeviceCount(kControllerProductId));
}

int32_t scriptClose() {
    return 0;
}

int32_t scriptCurrentController() {
    return registeredModel != nullptr ? registeredModel->currentController() : -1;
}

int32_t scriptSelectController(int32_t index) {
    if (registeredModel == nullptr) {
        return 0;
    }
    if (!registeredModel->isDriverPresent()) {
        ControllerLink &link = registeredModel->controllerLink();
        // Index 1 takes the second device of the listing. A negative index or one past the end
        // empties the path, so that no earlier device stays selected.
        link.setControllerHidPath(
            index >= 0 ? link.hidDevicePath(kControllerProductId, static_cast<size_t>(index))
                       : std::string());
        // An open handle would otherwise still lead to the device selected before.
        link.closeHidHandle();
    }
    registeredModel->selectController(index, true, true);
    return 0;
}

int32_t scriptControllerCount() {
    if (registeredModel == nullptr) {
        return 0;
    }
    if (registeredModel->isDriverPresent()) {
        return registeredModel->controllerCount();
    }
    return static_cast<int32_t>(
        registeredModel->controllerLink().hidDeviceCount(kControllerProductId));
}

uint32_t scriptDriverReady() {
    if (registeredModel == nullptr || !registeredModel->isDriverPresent()) {
        return 0;
    }
    uint8_t buffer[8] = {};
    uint32_t size = sizeof buffer;
    // The result is not looked at: a request that leaves the buffer untouched reads as 0, not
    // ready.
    registeredModel->driverRequest(IOCTL_GET_DRIVER_READY, buffer, size);
    return loadU32(buffer);
}

void scriptSendReport(const uint8_t *report, uint8_t *reply) {
    if (registeredModel == nullptr) {
        return;
    }
    // The whole report is sent, so both report and reply must hold kScriptReportSize bytes.
    size_t capacity = kScriptReportSize;
    registeredModel->exchangeBytes(report, kScriptReportSize, reply, capacity);
}

// Finds the length of a command after its leading byte. The scan stops at the third zero, and
// zeros need not be adjacent: 01 00 05 00 00 gives 3, since the 05 at position 2 is the last
// non-zero byte. Three zeros at the start give 0.
size_t scriptCommandLength(const uint8_t *command) {
    const uint8_t *bytes = command + 1;
    int zeros = 0;
    size_t length = 0;  // one more than the position of the last non-zero byte so far
    for (size_t position = 0; position < kCommandScanLength; ++position) {
        if (bytes[position] != 0) {
            length = position + 1;
        } else if (++zeros == 3) {
            return length;
        }
    }
    // Ten bytes with fewer than three zeros show no end of the command, and the length is 0.
    return 0;
}

void scriptSendCommand(const uint8_t *command, uint8_t *reply, uint32_t &count) {
    count = 0;
    if (registeredModel == nullptr) {
        return;
    }
    // One less than the report, because the replies start at reply + 1; byte 0 is left to the
    // caller.
    size_t capacity = kScriptReportSize - 1;
    registeredModel->exchangeBytes(command + 1, scriptCommandLength(command), reply + 1, capacity);
    count = static_cast<uint32_t>(capacity);
}

bool scriptReadRam(uint8_t address, uint8_t &value) {
    if (registeredModel == nullptr) {
        return false;
    }
    uint8_t reply[kRamReplySize];
    sendFramed(*registeredModel, {0x01, 0xF5, address, 0x0D}, reply);
    // The fourth reply belongs to the closing 0x0D. It is 0xCC when nothing was stored there, and
    // true says only that a model was registered.
    value = reply[3];
    return true;
}

bool scriptWriteRam(uint8_t first, uint8_t second) {
    if (registeredModel == nullptr) {
        return false;
    }
    uint8_t reply[kRamReplySize];
    // The second argument goes out before the first: scriptWriteRam(0x20, 0x05) sends 01 FB 05 0D,
    // then 01 FC 20 0D. The replies are not examined.
    sendFramed(*registeredModel, {0x01, 0xFB, second, 0x0D}, reply);
    sendFramed(*registeredModel, {0x01, 0xFC, first, 0x0D}, reply);
    return true;
}

int32_t scriptFindBootloader() {
    if (registeredModel == nullptr) {
        return 0;
    }
    ControllerLink &link = registeredModel->controllerLink();
    link.closeHidHandle();
    link.closeBootloaderHandle();
    const bool present = link.hidDeviceCount(kBootloaderProductId) > 0;
    // Set in both cases, so a boot loader that has gone also ends the mode.
    registeredModel->setBootloaderMode(present);
    return present ? 1 : 0;
}

}  // namespace korvex::link
