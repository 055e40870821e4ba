#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "link/littleendian.h"
#include "model/driversettingsvalues.h"
#include "model/qwdriverinterface.h"
#include "model/touchsettingsword.h"
#include "platform/registryoperation.h"

namespace korvex::model {

namespace {

constexpr uint32_t kMaximumBandValue = 255;
constexpr uint32_t kSoundBits = 0x80808080;

int32_t sendBare(QWDriverInterface &model, uint32_t code) {
    uint32_t size = 0;
    return model.driverRequest(code, nullptr, size);
}

}  // namespace

int32_t QWDriverInterface::sendEdgeAcceleration(uint32_t left, uint32_t top, uint32_t right,
                                                uint32_t bottom, uint32_t fifth) {
    EdgeAccelerationBytes bytes = readEdgeAccelerationValue(registry_, currentControllerRecord());
    const uint32_t given[] = {bottom, right, top, left, fifth};
    for (size_t index = 0; index < bytes.size(); ++index) {
        if (given[index] <= kMaximumBandValue) {
            bytes[index] = static_cast<uint8_t>(given[index]);
        }
    }
    uint32_t size = static_cast<uint32_t>(bytes.size());
    return driverRequest(link::IOCTL_SET_EDGE_ACCELERATION, bytes.data(), size);
}

int32_t QWDriverInterface::writeTouchSettings(uint32_t mode, uint32_t sound) {
    // The word carries driver bits this program does not know; without the driver's
    // own word there is nothing safe to build on, so nothing is sent.
    uint32_t word = 0;
    const int32_t read = readTouchSettingsWord(*this, word);
    if (read != link::kLinkDone) {
        return read;
    }
    uint8_t buffer[4];
    link::storeU32(buffer, encodeTouchSettings(word, mode, sound));
    uint32_t size = sizeof buffer;
    return driverRequest(link::IOCTL_SET_TOUCH_SETTINGS, buffer, size);
}

void QWDriverInterface::muteTouchSound() {
    uint32_t word = 0;
    if (readTouchSettingsWord(*this, word) != link::kLinkDone) {
        return;
    }
    savedTouchSound_ = static_cast<int32_t>(decodeTouchSound(word));
    uint8_t buffer[4];
    link::storeU32(buffer, word & ~kSoundBits);
    uint32_t size = sizeof buffer;
    driverRequest(link::IOCTL_SET_TOUCH_SETTINGS, buffer, size);
}

void QWDriverInterface::restoreTouchSound() {
    writeTouchSettings(kLeaveUnchanged, static_cast<uint32_t>(savedTouchSound_));
    savedTouchSound_ = -1;
}

void QWDriverInterface::applySettings() {
    const platform::RegistryOperation hiveOperation;
    if (touchModified_) {
        writeTouchSettings(touchMode_, touchSound_);
        touchModified_ = false;
        touchApplied_ = true;
    }
    if (clickModified_) {
        uint8_t buffer[8];
        link::storeU32(buffer, rightClickEnabled_ ? rightClickDelay_ : 0);
        link::storeU32(buffer + 4, rightClickArea_);
        uint32_t size = sizeof buffer;
        driverRequest(link::IOCTL_SET_RIGHT_CLICK, buffer, size);
        systemDoubleClickWidth_ = doubleClickWidth_;
        systemDoubleClickTime_ = doubleClickTime_;
        clickModified_ = false;
        clickApplied_ = true;
    }
    if (edgeModified_) {
        sendEdgeAcceleration(edgeAcceleration_[0], edgeAcceleration_[1], edgeAcceleration_[2],
                             edgeAcceleration_[3], edgeAcceleration_[4]);
        edgeModified_ = false;
    }
    configurationModified_ = false;
}

void QWDriverInterface::commitSettings() {
    const platform::RegistryOperation hiveOperation;
    beginCommunication();
    applySettings();
    // The applied flags stay set for the run: a later OK stores again what this run
    // sent, even when nothing changed in between.
    if (touchApplied_) {
        sendBare(*this, link::IOCTL_SAVE_TOUCH_SETTINGS);
    }
    if (clickApplied_) {
        sendBare(*this, link::IOCTL_SAVE_RIGHT_CLICK);
    }
    if (displayAssignmentPending_) {
        commitDisplayAssignment();
        displayAssignmentPending_ = false;
    }
    endCommunication();
}

void QWDriverInterface::revertSettings() {
    const platform::RegistryOperation hiveOperation;
    beginCommunication();
    for (int32_t index = 0; index < controllerCount(); ++index) {
        selectController(index, false, true);
        sendBare(*this, link::IOCTL_RELOAD_SETTINGS);
    }
    // Until a controller's settings were loaded there are no saved values to go back
    // to, only the markers.
    if (savedDoubleClickWidth_ != kUnloadedDoubleClickWidth ||
        savedDoubleClickTime_ != kUnloadedDoubleClickTime) {
        systemDoubleClickWidth_ = static_cast<int32_t>(savedDoubleClickWidth_);
        systemDoubleClickTime_ = savedDoubleClickTime_;
    }
    endCommunication();
}

}  // namespace korvex::model
