#include "panel/selectcontroller.h"

#include <QCoreApplication>

#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "ui_selectcontroller.h"

namespace korvex::panel {

namespace {
constexpr int pollInterval = 50;
}

SelectController::SelectController(QWidget *parent, model::QWDriverInterface *deviceModel,
                                   int display)
    : QDialog(parent),
      ui_(std::make_unique<Ui::SelectController>()),
      deviceModel_(deviceModel),
      display_(display),
      pollIndex_(deviceModel->currentController()),
      initialController_(deviceModel->currentController()),
      controllerCount_(deviceModel->controllerCount()) {
    ui_->setupUi(this);
    deviceModel_->enterCalibrationMode(true);
    connect(&pollTimer_, &QTimer::timeout, this, &SelectController::timeoutPollControllerState);
    pollTimer_.start(pollInterval);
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
        deviceModel_->selectController(pollIndex_, true, true);
    }
}

void SelectController::timeoutPollControllerState() {
    if (controllerCount_ <= 0) {
        return;
    }
    // With no controller current yet the scan starts at the first one.
    if (pollIndex_ < 0 || pollIndex_ >= controllerCount_) {
        pollIndex_ = 0;
    }
    deviceModel_->selectController(pollIndex_, false, true);
    const model::TouchReport report = deviceModel_->readTouchReport(model::kRawReport);
    if (report.valid) {
        if (report.state == 0 && validReports_ >= reportThreshold) {
            deviceModel_->assignControllerToDisplay(pollIndex_, display_);
            cancelled_ = false;
            pollTimer_.stop();
            close();
            return;
        }
        ++validReports_;
    }
    pollIndex_ = (pollIndex_ + 1) % controllerCount_;
}

}  // namespace korvex::panel
