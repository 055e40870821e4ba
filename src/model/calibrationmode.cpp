#include "link/ioctlcodes.h"
#include "model/qwdriverinterface.h"

namespace korvex::model {

namespace {

// Every controller in turn becomes current and takes the request, so the last one
// stays current; callers select the one they want afterwards.
void requestFromControllers(QWDriverInterface &deviceModel, uint32_t code, bool allControllers) {
    uint32_t size = 0;
    if (!allControllers) {
        deviceModel.driverRequest(code, nullptr, size);
        return;
    }
    for (int32_t index = 0; index < deviceModel.controllerCount(); ++index) {
        deviceModel.selectController(index, false, true);
        size = 0;
        deviceModel.driverRequest(code, nullptr, size);
    }
}

}  // namespace

void QWDriverInterface::enterCalibrationMode(bool allControllers) {
    requestFromControllers(*this, link::IOCTL_ENTER_CALIBRATION_MODE, allControllers);
}

void QWDriverInterface::leaveCalibrationMode(bool allControllers) {
    requestFromControllers(*this, link::IOCTL_LEAVE_CALIBRATION_MODE, allControllers);
}

}  // namespace korvex::model
