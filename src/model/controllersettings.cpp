/*
 * Fills settings_ for the selected controller from the registry and the driver, then identifies
 * the controller and reads its script configuration. selectController runs this on request, once
 * the driver has been switched, because the requests themselves name no controller.
 */
#include "link/driverbuffers.h"
#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "model/controllerconfigurations.h"
#include "model/driversettingsvalues.h"
#include "model/qwdriverinterface.h"
#include "model/touchsettingsword.h"
#include "platform/hive/registryoperation.h"

namespace korvex::model {

int32_t QWDriverInterface::loadControllerSettings() {
    const platform::RegistryOperation hiveOperation;
    loadDriverSettings();
    identifyController(identification_.text, identification_.length);
    loadScriptConfiguration();
    return 0;
}

void QWDriverInterface::loadDriverSettings() {
    const EdgeAccelerationBytes edge =
        readEdgeAccelerationValue(*registry_, currentControllerRecord());
    // The registry holds bottom, right, top, left and a fifth byte, while settings_ keeps left,
    // top, right, bottom and the fifth: 1, 2, 3, 4, 5 becomes 4, 3, 2, 1, 5. sendEdgeAcceleration
    // turns the order round again.
    settings_.edgeAcceleration = {edge[3], edge[2], edge[1], edge[0], edge[4]};

    // A driver that does not answer leaves right-click off rather than showing
    // whatever the buffer held.
    link::RightClickBuffer rightClick;
    uint32_t size = rightClick.kSize;
    driverRequest(link::IOCTL_GET_RIGHT_CLICK, rightClick.data(), size);
    settings_.rightClickDelay = rightClick.delay();
    settings_.rightClickArea = rightClick.area();
    // Matches applySettings, which switches right-click off by sending a delay of 0.
    settings_.rightClickEnabled = settings_.rightClickDelay != 0 && settings_.rightClickArea != 0;

    uint32_t word = 0;
    if (readTouchSettingsWord(*this, word) == link::kLinkDone) {
        settings_.touchMode = decodeTouchMode(word);
        settings_.touchSound = decodeTouchSound(word);
    } else {
        settings_.touchMode = kTouchModeNormal;
        settings_.touchSound = kTouchSoundOff;
    }

    settings_.doubleClickWidth = settings_.systemDoubleClickWidth;
    settings_.doubleClickTime = settings_.systemDoubleClickTime;
    // The saved pair is what revertSettings goes back to after applySettings has overwritten the
    // system values.
    settings_.savedDoubleClickWidth = static_cast<uint32_t>(settings_.systemDoubleClickWidth);
    settings_.savedDoubleClickTime = settings_.systemDoubleClickTime;
}

void QWDriverInterface::loadScriptConfiguration() {
    // The scripting host is optional, so the pointer is tested before it is asked anything.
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
