#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "link/littleendian.h"
#include "model/driversettingsvalues.h"
#include "model/qwdriverinterface.h"
#include "model/touchsettingsword.h"

namespace korvex::model {

int32_t QWDriverInterface::loadControllerSettings() {
    loadDriverSettings();
    identifyController(identificationText_, identificationLength_);
    loadScriptConfiguration();
    return 0;
}

void QWDriverInterface::loadDriverSettings() {
    const EdgeAccelerationBytes edge =
        readEdgeAccelerationValue(registry_, currentControllerRecord());
    edgeAcceleration_ = {edge[3], edge[2], edge[1], edge[0], edge[4]};

    // A driver that does not answer leaves right-click off rather than showing
    // whatever the buffer held.
    uint8_t rightClick[8] = {};
    uint32_t size = sizeof rightClick;
    driverRequest(link::IOCTL_GET_RIGHT_CLICK, rightClick, size);
    rightClickDelay_ = link::loadU32(rightClick);
    rightClickArea_ = link::loadU32(rightClick + 4);
    rightClickEnabled_ = rightClickDelay_ != 0 && rightClickArea_ != 0;

    uint32_t word = 0;
    if (readTouchSettingsWord(*this, word) == link::kLinkDone) {
        touchMode_ = decodeTouchMode(word);
        touchSound_ = decodeTouchSound(word);
    } else {
        touchMode_ = kTouchModeNormal;
        touchSound_ = kTouchSoundOff;
    }

    doubleClickWidth_ = systemDoubleClickWidth_;
    doubleClickTime_ = systemDoubleClickTime_;
    savedDoubleClickWidth_ = static_cast<uint32_t>(systemDoubleClickWidth_);
    savedDoubleClickTime_ = systemDoubleClickTime_;
}

void QWDriverInterface::loadScriptConfiguration() {
    if (controllerConfigurations_ == nullptr ||
        !controllerConfigurations_->isValidForCurrentController()) {
        return;
    }
    const int32_t stored = controllerConfigurations_->storedConfigurationIndex();
    if (stored != -1) {
        controllerConfigurations_->readConfiguration(stored);
    }
}

}  // namespace korvex::model
