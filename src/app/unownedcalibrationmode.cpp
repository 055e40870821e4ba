/*
 * Notes the current controller's index before leaving calibration mode, then reselects it only if
 * it is still within the list; with no controllers nothing is sent.
 */
#include "app/unownedcalibrationmode.h"

#include "model/qwdriverinterface.h"

namespace korvex::app {

void leaveUnownedCalibrationMode(model::QWDriverInterface &model) {
    if (model.controllerCount() == 0) {
        return;
    }
    const int32_t current = model.currentController();
    model.leaveCalibrationMode(true);
    if (current >= 0 && current < model.controllerCount()) {
        model.selectController(current, false, true);
    }
}

}  // namespace korvex::app
