#include "calscreen/calibrationsession.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "model/globalsettings.h"
#include "model/qwdriverinterface.h"
#include "model/touchreport.h"

namespace korvex::calscreen {

namespace {

int seconds(uint32_t value) {
    return static_cast<int>(std::min<uint32_t>(value, INT_MAX));
}

int targetTimeOut(model::QWDriverInterface &deviceModel) {
    return seconds(deviceModel.globalSettings()->targetTimeOut);
}

int verificationTimeOut(model::QWDriverInterface &deviceModel) {
    return seconds(deviceModel.globalSettings()->verificationTimeOut);
}

}  // namespace

CalibrationSession::CalibrationSession(model::QWDriverInterface &deviceModel,
                                       CalibrationScreen &screen)
    : deviceModel_(deviceModel),
      screen_(screen),
      countdown_(targetTimeOut(deviceModel)),
      scan_(deviceModel, deviceModel.currentController()),
      initialController_(scan_.index()) {
    // Touches must not move the pointer while the targets show.
    deviceModel_.enterCalibrationMode(true);
    deviceModel_.selectController(scan_.index(), false, true);
    deviceModel_.muteTouchSound();
}

CalibrationSession::~CalibrationSession() {
    if (!finished_) {
        releaseControllers();
        restoreTouchSound();
    }
}

bool CalibrationSession::setPointCount(int count) {
    pointCount_ = count;
    const QSize size = screen_.screenSize();
    // The records hold at most 255 targets; a larger set could not be recorded.
    hasPointSet_ = count >= 1 && count <= model::kMaxPointRecords &&
                   deviceModel_.mapPointSet(static_cast<uint32_t>(count), pointRecords_.data(),
                                            size.width(), size.height(), inset_, true);
    return hasPointSet_;
}

const model::PointRecord &CalibrationSession::pointRecord(int index) const {
    static const model::PointRecord none;
    return index >= 0 && index < model::kMaxPointRecords ? pointRecords_[static_cast<size_t>(index)]
                                                         : none;
}

std::optional<QPoint> CalibrationSession::targetPosition(int index) const {
    PointRecords placed{};
    if (index < 0 || index >= pointCount_ || !placeTargets(placed)) {
        return std::nullopt;
    }
    const model::PointRecord &record = placed[static_cast<size_t>(index)];
    return QPoint(record.x, record.y);
}

bool CalibrationSession::placeTargets(PointRecords &placed) const {
    const QSize size = screen_.screenSize();
    // Placement writes screen positions; the recorded raw points must survive every paint.
    return hasPointSet_ &&
           deviceModel_.mapPointSet(static_cast<uint32_t>(pointCount_), placed.data(), size.width(),
                                    size.height(), inset_, true);
}

void CalibrationSession::poll() {
    if (finished_) {
        return;
    }
    const int kind = calibrationMode_ == model::CalibrationMode::Alignment
                         ? model::kLinearizedReport
                         : model::kRawReport;
    // Once the first target is taken the poll stays on the controller that gave it.
    const model::TouchReport report =
        targetIndex_ == 0 ? scan_.read(kind) : deviceModel_.readTouchReport(kind);
    if (report.valid) {
        if (report.state != 0) {
            screen_.pressTarget();
            countdown_ = verificationStage_ ? verificationTimeOut(deviceModel_)
                                            : targetTimeOut(deviceModel_);
            screen_.refresh();
        } else {
            recordLiftOff(report);
        }
    }
    if (finished_ || targetIndex_ != 0) {
        return;
    }
    scan_.advance();
}

void CalibrationSession::recordLiftOff(const model::TouchReport &report) {
    const bool recorded = !verificationStage_ && targetIndex_ < pointCount_;
    if (recorded) {
        model::PointRecord &record = pointRecords_[static_cast<size_t>(targetIndex_)];
        record.x = report.x;
        record.y = report.y;
        record.state = report.state;
        if (targetIndex_ == 0) {
            touchedController_ = scan_.index();
        }
    }
    // A release that accepts the target takes it right here, through targetAccepted().
    liftOffRecorded_ = recorded;
    screen_.releaseTarget();
    liftOffRecorded_ = false;
}

void CalibrationSession::targetAccepted() {
    // The pointer animates the target as a finger does, but only a lift-off that the poll
    // recorded is a point: a mouse hold alone would send the placement's codes as points.
    if (!liftOffRecorded_) {
        screen_.releaseTarget();
        return;
    }
    processedTarget();
}

void CalibrationSession::processedTarget() {
    if (finished_) {
        return;
    }
    if (!verificationStage_) {
        screen_.clearTarget();
        ++targetIndex_;
        countdown_ = targetTimeOut(deviceModel_);
        if (targetIndex_ == pointCount_) {
            restoreTouchSound();
            const auto count = static_cast<uint32_t>(pointCount_);
            const QSize size = screen_.screenSize();
            deviceModel_.mapPointSet(count, pointRecords_.data(), size.width(), size.height(),
                                     inset_, false);
            deviceModel_.sendCalibration(calibrationMode_, count, pointRecords_.data());
            deviceModel_.assignControllerToDisplay(touchedController_,
                                                   deviceModel_.currentDisplay());
            if (!verificationEnabled_) {
                saveAndFinish();
                return;
            }
            beginVerification();
        }
    }
    screen_.refresh();
}

void CalibrationSession::beginVerification() {
    countdown_ = verificationTimeOut(deviceModel_);
    // The finger moves the pointer again, so the marker can follow it.
    deviceModel_.leaveCalibrationMode(false);
    verificationStage_ = true;
    screen_.showVerification();
    ++targetIndex_;
}

void CalibrationSession::countDown() {
    if (finished_) {
        return;
    }
    --countdown_;
    // A time-out configured as 0 ends the session at the first tick instead of never.
    if (countdown_ <= 0) {
        deviceModel_.discardCalibration();
        finish();
        return;
    }
    screen_.refresh();
}

void CalibrationSession::accept() {
    if (finished_) {
        return;
    }
    deviceModel_.saveCalibration();
    deviceModel_.commitDisplayAssignment();
    screen_.accepted();
    finish();
}

void CalibrationSession::cancel() {
    if (finished_) {
        return;
    }
    deviceModel_.discardCalibration();
    finish();
}

void CalibrationSession::abandon() {
    touchedController_ = -1;
    finish();
}

void CalibrationSession::endWithoutPointSet() {
    if (hasPointSet_ || finished_) {
        return;
    }
    std::printf("calibrationWidget: no point set for %d points\n", pointCount_);
    std::fflush(stdout);
    abandon();
}

void CalibrationSession::saveAndFinish() {
    deviceModel_.saveCalibration();
    deviceModel_.commitDisplayAssignment();
    finish();
}

void CalibrationSession::releaseControllers() {
    deviceModel_.leaveCalibrationMode(true);
}

void CalibrationSession::restoreTouchSound() {
    // Every restore goes through the model's settings write, which starts from the driver's
    // word; the one at finish after the last target's restore leaves that word as it is.
    const int current = deviceModel_.currentController();
    if (current == initialController_) {
        deviceModel_.restoreTouchSound();
        return;
    }
    deviceModel_.selectController(initialController_, false, true);
    deviceModel_.restoreTouchSound();
    deviceModel_.selectController(current, false, true);
}

void CalibrationSession::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    releaseControllers();
    if (touchedController_ >= 0) {
        deviceModel_.selectController(touchedController_, true, true);
    } else {
        deviceModel_.selectController(initialController_, false, true);
    }
    restoreTouchSound();
    screen_.sessionFinished();
}

}  // namespace korvex::calscreen
