/*
 * Sends changed settings to the selected controller's driver, then has them stored or taken back.
 * applySettings sends only the groups marked as modified. commitSettings applies first, asks the
 * driver to save what was applied during the run, and then commits a pending display assignment;
 * revertSettings has the driver reload its settings for each controller. The touch mode and sound
 * share one word, so changing either means reading the word, altering it and writing it back.
 */
#include "link/driverbuffers.h"
#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "model/driversettingsvalues.h"
#include "model/qwdriverinterface.h"
#include "model/touchsettingsword.h"
#include "platform/hive/registryoperation.h"

namespace korvex::model {

namespace {

constexpr uint32_t kMaximumBandValue = 255;
constexpr uint32_t kSoundBits = 0x80808080;

int32_t sendBare(QWDriverInterface &model, uint32_t code) {
    // No buffer and a size of 0: the code alone is the request.
    uint32_t size = 0;
    return model.driverRequest(code, nullptr, size);
}

}  // namespace

int32_t QWDriverInterface::sendEdgeAcceleration(uint32_t left, uint32_t top, uint32_t right,
                                                uint32_t bottom, uint32_t fifth) {
    // Starting from the stored bytes lets a caller leave a value alone by passing more than 255:
    // with 300 for the fifth, the stored fifth byte is sent again.
    EdgeAccelerationBytes bytes = readEdgeAccelerationValue(*registry_, currentControllerRecord());
    // Listed in the order of the stored bytes, not of the parameters: left 10, top 20, right 30,
    // bottom 40 goes out as 40, 30, 20, 10.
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
    link::WordBuffer buffer(encodeTouchSettings(word, mode, sound));
    uint32_t size = buffer.kSize;
    return driverRequest(link::IOCTL_SET_TOUCH_SETTINGS, buffer.data(), size);
}

void QWDriverInterface::muteTouchSound() {
    uint32_t word = 0;
    if (readTouchSettingsWord(*this, word) != link::kLinkDone) {
        return;
    }
    // Taken from the word before its sound bits are cleared, for restoreTouchSound to send back.
    // If the word cannot be read, neither the saved sound nor the driver is touched.
    settings_.savedTouchSound = static_cast<int32_t>(decodeTouchSound(word));
    // Clears the top bit of each of the four bytes and keeps the other 28 bits as the driver gave
    // them: 0x8180 becomes 0x0100.
    link::WordBuffer buffer(word & ~kSoundBits);
    uint32_t size = buffer.kSize;
    driverRequest(link::IOCTL_SET_TOUCH_SETTINGS, buffer.data(), size);
}

void QWDriverInterface::restoreTouchSound() {
    writeTouchSettings(kLeaveUnchanged, static_cast<uint32_t>(settings_.savedTouchSound));
    // Marks that no muted sound is being held any more.
    settings_.savedTouchSound = -1;
}

void QWDriverInterface::applySettings() {
    const platform::RegistryOperation hiveOperation;
    if (settings_.touchModified) {
        writeTouchSettings(settings_.touchMode, settings_.touchSound);
        settings_.touchModified = false;
        // Outlives touchModified, so that commitSettings still knows to save when the settings
        // were applied earlier and nothing has changed since.
        settings_.touchApplied = true;
    }
    if (settings_.clickModified) {
        // Right-click is turned off by a delay of 0, while settings_ keeps the chosen delay for
        // turning it on again.
        link::RightClickBuffer buffer(settings_.rightClickEnabled ? settings_.rightClickDelay : 0,
                                      settings_.rightClickArea);
        uint32_t size = buffer.kSize;
        driverRequest(link::IOCTL_SET_RIGHT_CLICK, buffer.data(), size);
        // The saved pair is left alone here, so revertSettings can still return to the values from
        // before the change.
        settings_.systemDoubleClickWidth = settings_.doubleClickWidth;
        settings_.systemDoubleClickTime = settings_.doubleClickTime;
        settings_.clickModified = false;
        settings_.clickApplied = true;
    }
    if (settings_.edgeModified) {
        sendEdgeAcceleration(settings_.edgeAcceleration[0], settings_.edgeAcceleration[1],
                             settings_.edgeAcceleration[2], settings_.edgeAcceleration[3],
                             settings_.edgeAcceleration[4]);
        settings_.edgeModified = false;
    }
    settings_.configurationModified = false;
}

void QWDriverInterface::commitSettings() {
    const platform::RegistryOperation hiveOperation;
    beginCommunication();
    // The save requests below carry no values, so the changed settings must have reached the
    // driver first.
    applySettings();
    // The applied flags stay set for the run: a later OK stores again what this run
    // sent, even when nothing changed in between.
    if (settings_.touchApplied) {
        sendBare(*this, link::IOCTL_SAVE_TOUCH_SETTINGS);
    }
    if (settings_.clickApplied) {
        sendBare(*this, link::IOCTL_SAVE_RIGHT_CLICK);
    }
    if (displayState_.assignmentPending) {
        commitDisplayAssignment();
        displayState_.assignmentPending = false;
    }
    endCommunication();
}

void QWDriverInterface::revertSettings() {
    const platform::RegistryOperation hiveOperation;
    beginCommunication();
    for (int32_t index = 0; index < controllerCount(); ++index) {
        // The reload request names no controller, so each one is selected in turn.
        selectController(index, false, true);
        sendBare(*this, link::IOCTL_RELOAD_SETTINGS);
    }
    // Until a controller's settings were loaded there are no saved values to go back
    // to, only the markers.
    if (settings_.savedDoubleClickWidth != kUnloadedDoubleClickWidth ||
        settings_.savedDoubleClickTime != kUnloadedDoubleClickTime) {
        settings_.systemDoubleClickWidth = static_cast<int32_t>(settings_.savedDoubleClickWidth);
        settings_.systemDoubleClickTime = settings_.savedDoubleClickTime;
    }
    endCommunication();
}

}  // namespace korvex::model
