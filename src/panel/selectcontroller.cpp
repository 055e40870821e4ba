/*
 * Polls the controllers, one per timer tick, until one of them reports a lifted touch, and assigns
 * that controller to the display. The constructor puts the device model into calibration mode and
 * starts the timer; the destructor stops both and selects the controller to go on with. The
 * assignment is thus made during polling, while the final selection waits until the dialog is
 * destroyed, not merely closed.
 */
#include "panel/selectcontroller.h"

#include <QCoreApplication>

#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "model/touchreport.h"
#include "ui_selectcontroller.h"

namespace korvex::panel {

namespace {

// With no controller current yet the scan starts at the first one.
int firstToScan(const model::QWDriverInterface &deviceModel) {
    const int current = deviceModel.currentController();
    return current >= 0 && current < deviceModel.controllerCount() ? current : 0;
}

}  // namespace

SelectController::SelectController(QWidget *parent, model::QWDriverInterface *deviceModel,
                                   int display)
    : QDialog(parent),
      ui_(std::make_unique<Ui::SelectController>()),
      deviceModel_(deviceModel),
      display_(display),
      initialController_(deviceModel->currentController()),
      scan_(*deviceModel, firstToScan(*deviceModel)) {
    ui_->setupUi(this);
    deviceModel_->enterCalibrationMode(true);
    connect(&pollTimer_, &QTimer::timeout, this, &SelectController::timeoutPollControllerState);
    pollTimer_.start(calscreen::ControllerScan::pollInterval);
    const model::DisplayRecord *record = deviceModel_->displayRecord(display_);
    const int number = record != nullptr ? record->number : display_;
    ui_->label->setText(
        QCoreApplication::translate("SelectController",
                                    "Please touch the sensor you which to assign to display %1.")
            .arg(number));
}

SelectController::~SelectController() {
    pollTimer_.stop();
    deviceModel_->leaveCalibrationMode(true);
    if (cancelled_) {
        deviceModel_->selectController(initialController_, false, true);
    } else {
        // The poll returns before advancing the scan once it has assigned a controller, so the
        // index still names the touched one here.
        deviceModel_->selectController(scan_.index(), true, true);
    }
}

void SelectController::timeoutPollControllerState() {
    if (scan_.controllerCount() <= 0) {
        return;
    }
    const model::TouchReport report = scan_.read(model::kRawReport);
    if (report.valid) {
        // The count is shared by all controllers: with a threshold of 4, four valid reports must
        // have been counted before, so the fifth is the earliest that can assign.
        if (report.state == 0 && validReports_ >= reportThreshold) {
            deviceModel_->assignControllerToDisplay(scan_.index(), display_);
            cancelled_ = false;
            pollTimer_.stop();
            close();
            return;
        }
        ++validReports_;
    }
    scan_.advance();
}

}  // namespace korvex::panel
