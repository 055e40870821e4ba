/*
 * Polls controllers in turn, selecting each one before reading its report.
 */
#include "calscreen/controllerscan.h"

#include "model/qwdriverinterface.h"

namespace korvex::calscreen {

ControllerScan::ControllerScan(model::QWDriverInterface &deviceModel, int start)
    : deviceModel_(deviceModel), index_(start), controllerCount_(deviceModel.controllerCount()) {}

model::TouchReport ControllerScan::read(int kind) {
    deviceModel_.selectController(index_, false, true);
    return deviceModel_.readTouchReport(kind);
}

// With three controllers, index 2 is followed by 0; with one, the index stays 0.
void ControllerScan::advance() {
    if (++index_ >= controllerCount_) {
        index_ = 0;
    }
}

}  // namespace korvex::calscreen
