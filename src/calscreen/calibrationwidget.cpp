#include "calscreen/calibrationwidget.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <cstdio>

#include "model/qwdriverinterface.h"

namespace korvex::calscreen {

namespace {

constexpr int countdownInterval = 1000;
constexpr int pollInterval = 50;

constexpr int timeOutTextWidth = 92;
constexpr int timeOutTextHeight = 16;
constexpr QPoint cancelButtonCorner(8, 97);  // from the left and bottom edges
constexpr QPoint acceptButtonCorner(8, 49);
constexpr QSize buttonSize(100, 40);
constexpr QSize verificationTextSize(373, 16);
constexpr QPoint verificationTextOffset(163, 9);  // up and left of the screen's centre

int seconds(uint32_t value) {
    return static_cast<int>(std::min<uint32_t>(value, INT_MAX));
}

int targetTimeOut(model::QWDriverInterface &deviceModel) {
    return seconds(deviceModel.globalSettings()->targetTimeOut);
}

int verificationTimeOut(model::QWDriverInterface &deviceModel) {
    return seconds(deviceModel.globalSettings()->verificationTimeOut);
}

QFont textFont() {
    return QFont(QStringLiteral("Arial"), 10);
}

QPushButton *makeButton(const QString &text, QPoint corner, QWidget *screen) {
    auto *button = new QPushButton(text, screen);
    button->setGeometry(QRect(QPoint(corner.x(), screen->height() - corner.y()), buttonSize));
    // Keys belong to the screen: any key ends it, so no button may take the focus.
    button->setFocusPolicy(Qt::NoFocus);
    button->show();
    return button;
}

}  // namespace

calibrationWidget::calibrationWidget(QWidget *parent, model::QWDriverInterface *deviceModel)
    : QWidget(parent),
      deviceModel_(deviceModel),
      background_(QStringLiteral(":/images/calibrationBackgroundPattern.png")) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    target_ = new imageShrinker(this);
    target_->setObjectName(QStringLiteral("target"));
    target_->resize(targetSize, targetSize);
    connect(target_, &imageShrinker::targetAccepted, this, &calibrationWidget::targetReleased);

    countdown_ = targetTimeOut(*deviceModel_);
    connect(&countdownTimer_, &QTimer::timeout, this, &calibrationWidget::timeoutProcessor);
    countdownTimer_.start(countdownInterval);

    pollIndex_ = initialController_ = deviceModel_->currentController();
    // Touches must not move the pointer while the targets show.
    deviceModel_->enterCalibrationMode(true);
    deviceModel_->selectController(pollIndex_, false, true);
    pollTimer_.setTimerType(Qt::PreciseTimer);
    connect(&pollTimer_, &QTimer::timeout, this, &calibrationWidget::timeoutPollControllerState);
    pollTimer_.start(pollInterval);

    verificationMarker_ = new imageShrinker(this);
    verificationMarker_->setObjectName(QStringLiteral("verificationMarker"));
    verificationMarker_->resize(targetSize, targetSize);
    // The screen keeps the pointer while the marker moves under it.
    verificationMarker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    verificationMarker_->hide();

    controllerCount_ = deviceModel_->controllerCount();
    verificationEnabled_ = true;
    deviceModel_->muteTouchSound();
    touchedController_ = -1;
}

calibrationWidget::~calibrationWidget() {
    // A host that throws the screen away early must not leave the touch dead.
    if (!finished_) {
        releaseControllers();
        restoreTouchSound();
    }
}

void calibrationWidget::setPointCount(int count) {
    pointCount_ = count;
    // The records hold at most 255 targets; a larger set could not be recorded.
    hasPointSet_ = count >= 1 && count <= model::kMaxPointRecords &&
                   deviceModel_->mapPointSet(static_cast<uint32_t>(count), pointRecords_.data(),
                                             width(), height(), inset_, true);
    if (!hasPointSet_) {
        // Queued, so that the host can still show its window before the screen closes it.
        QMetaObject::invokeMethod(this, &calibrationWidget::finishWithoutPointSet,
                                  Qt::QueuedConnection);
    }
    update();
}

void calibrationWidget::setInset(int percent) {
    inset_ = percent;
}

void calibrationWidget::setCalibrationMode(model::CalibrationMode mode) {
    calibrationMode_ = mode;
}

void calibrationWidget::setVerificationEnabled(bool enabled) {
    verificationEnabled_ = enabled;
}

const model::PointRecord &calibrationWidget::pointRecord(int index) const {
    static const model::PointRecord none;
    return index >= 0 && index < model::kMaxPointRecords ? pointRecords_[static_cast<size_t>(index)]
                                                         : none;
}

QPoint calibrationWidget::targetPosition(int index) const {
    PointRecords placed{};
    if (index < 0 || index >= pointCount_ || !placeTargets(placed)) {
        return QPoint();
    }
    const model::PointRecord &record = placed[static_cast<size_t>(index)];
    return QPoint(record.x, record.y);
}

bool calibrationWidget::placeTargets(PointRecords &placed) const {
    // Placement writes screen positions; the recorded raw points must survive every paint.
    return hasPointSet_ &&
           deviceModel_->mapPointSet(static_cast<uint32_t>(pointCount_), placed.data(), width(),
                                     height(), inset_, true);
}

void calibrationWidget::processedTarget() {
    if (finished_) {
        return;
    }
    if (!verificationStage_) {
        target_->hide();
        target_->resetTarget();
        ++targetIndex_;
        countdown_ = targetTimeOut(*deviceModel_);
        if (targetIndex_ == pointCount_) {
            restoreTouchSound();
            const auto count = static_cast<uint32_t>(pointCount_);
            deviceModel_->mapPointSet(count, pointRecords_.data(), width(), height(), inset_,
                                      false);
            deviceModel_->sendCalibration(calibrationMode_, count, pointRecords_.data());
            deviceModel_->assignControllerToDisplay(touchedController_,
                                                    deviceModel_->currentDisplay());
            if (!verificationEnabled_) {
                saveAndFinish();
                return;
            }
            beginVerification();
        }
    }
    update();
}

void calibrationWidget::targetReleased() {
    // The pointer animates the target as a finger does, but only a lift-off that the poll
    // recorded is a point: a mouse hold alone would send the placement's codes as points.
    if (!liftOffRecorded_) {
        target_->mouseReleaseEvent();
        return;
    }
    processedTarget();
}

void calibrationWidget::beginVerification() {
    countdown_ = verificationTimeOut(*deviceModel_);
    // The finger moves the pointer again, so the marker can follow it.
    deviceModel_->leaveCalibrationMode(false);
    verificationStage_ = true;
    cancelButton_ = makeButton(cancelText(), cancelButtonCorner, this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    connect(cancelButton_, &QPushButton::clicked, this, &calibrationWidget::cancelButtonClicked);
    acceptButton_ = makeButton(QCoreApplication::translate("calibrationWidget", "Accept"),
                               acceptButtonCorner, this);
    acceptButton_->setObjectName(QStringLiteral("acceptButton"));
    connect(acceptButton_, &QPushButton::clicked, this, &calibrationWidget::exitButtonClicked);
    ++targetIndex_;
}

void calibrationWidget::timeoutProcessor() {
    if (finished_) {
        return;
    }
    --countdown_;
    if (verificationStage_) {
        cancelButton_->setText(cancelText());
    }
    // A time-out configured as 0 ends the screen at the first tick instead of never.
    if (countdown_ <= 0) {
        deviceModel_->discardCalibration();
        finish();
        return;
    }
    update();
}

void calibrationWidget::cancelButtonClicked() {
    if (finished_) {
        return;
    }
    deviceModel_->discardCalibration();
    finish();
}

void calibrationWidget::exitButtonClicked() {
    if (finished_) {
        return;
    }
    deviceModel_->saveCalibration();
    deviceModel_->commitDisplayAssignment();
    emit calibrationAccepted();
    finish();
}

void calibrationWidget::timeoutPollControllerState() {
    if (finished_) {
        return;
    }
    if (targetIndex_ == 0) {
        deviceModel_->selectController(pollIndex_, false, true);
    }
    const int kind = calibrationMode_ == model::CalibrationMode::Alignment
                         ? model::kLinearizedReport
                         : model::kRawReport;
    const model::TouchReport report = deviceModel_->readTouchReport(kind);
    if (report.valid) {
        if (report.state != 0) {
            target_->mousePressEvent();
            countdown_ = verificationStage_ ? verificationTimeOut(*deviceModel_)
                                            : targetTimeOut(*deviceModel_);
            update();
        } else {
            if (!verificationStage_ && targetIndex_ < pointCount_) {
                model::PointRecord &record = pointRecords_[static_cast<size_t>(targetIndex_)];
                record.x = report.x;
                record.y = report.y;
                record.state = report.state;
                if (targetIndex_ == 0) {
                    touchedController_ = pollIndex_;
                }
            }
            // An accepting release runs processedTarget() right here.
            liftOffRecorded_ = !verificationStage_ && targetIndex_ < pointCount_;
            target_->mouseReleaseEvent();
            liftOffRecorded_ = false;
        }
    }
    if (finished_ || targetIndex_ != 0) {
        return;
    }
    if (++pollIndex_ >= controllerCount_) {
        pollIndex_ = 0;
    }
}

void calibrationWidget::saveAndFinish() {
    deviceModel_->saveCalibration();
    deviceModel_->commitDisplayAssignment();
    finish();
}

void calibrationWidget::finishWithoutPointSet() {
    if (hasPointSet_ || finished_) {
        return;
    }
    std::printf("calibrationWidget: no point set for %d points\n", pointCount_);
    std::fflush(stdout);
    touchedController_ = -1;
    finish();
}

void calibrationWidget::releaseControllers() {
    pollTimer_.stop();
    countdownTimer_.stop();
    deviceModel_->leaveCalibrationMode(true);
}

void calibrationWidget::restoreTouchSound() {
    // Every restore goes through the model's settings write, which starts from the driver's
    // word; the one at finish after the last target's restore leaves that word as it is.
    const int current = deviceModel_->currentController();
    if (current == initialController_) {
        deviceModel_->restoreTouchSound();
        return;
    }
    deviceModel_->selectController(initialController_, false, true);
    deviceModel_->restoreTouchSound();
    deviceModel_->selectController(current, false, true);
}

void calibrationWidget::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    releaseControllers();
    if (touchedController_ >= 0) {
        deviceModel_->selectController(touchedController_, true, true);
    } else {
        deviceModel_->selectController(initialController_, false, true);
    }
    restoreTouchSound();
    window()->close();
}

// The class's own name, not its namespaced meta-object name, is the translation context.
QString calibrationWidget::cancelText() const {
    return QCoreApplication::translate("calibrationWidget", "Cancel (%1)").arg(countdown_);
}

QString calibrationWidget::timeOutText() const {
    // The format is translated, not the formatted text: no translation could hold every
    // count.
    return QCoreApplication::translate("calibrationWidget", "TimeOut: %1").arg(countdown_);
}

bool calibrationWidget::focusNextPrevChild(bool) {
    // Tab is a key like any other here: it ends the screen instead of moving the focus.
    return false;
}

void calibrationWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), background_);
    painter.setFont(textFont());
    painter.setPen(Qt::black);
    if (verificationStage_) {
        paintVerificationStage(painter);
    } else if (!finished_) {
        paintTargetStage(painter);
    }
}

void calibrationWidget::paintTargetStage(QPainter &painter) {
    PointRecords placed{};
    if (targetIndex_ >= pointCount_ || !placeTargets(placed)) {
        target_->hide();
        return;
    }
    const model::PointRecord &position = placed[static_cast<size_t>(targetIndex_)];
    const bool leftHalf = position.x < width() / 2;
    const bool lowerHalf = position.y > height() / 2;
    // The label sits on the target's side that faces the screen's centre.
    target_->setLabelAlignment((leftHalf ? Qt::AlignRight : Qt::AlignLeft) |
                               (lowerHalf ? Qt::AlignTop : Qt::AlignBottom));
    target_->move(position.x - targetHalf, position.y - targetHalf);
    target_->show();

    // Away from the target, so the finger never hides the seconds left.
    const int textLeft = leftHalf ? width() - timeOutTextWidth : 0;
    const QRect textRectangle(textLeft, height() - timeOutTextHeight, timeOutTextWidth,
                              timeOutTextHeight);
    // A face wider than Arial must not cut the last digits off.
    painter.drawText(textRectangle, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, timeOutText());
}

void calibrationWidget::paintVerificationStage(QPainter &painter) {
    const QRect textRectangle(QPoint(width() / 2, height() / 2) - verificationTextOffset,
                              verificationTextSize);
    painter.drawText(textRectangle, Qt::AlignLeft | Qt::TextDontClip,
                     QStringLiteral("Touch the screen to verify the target moves to your finger."));
}

void calibrationWidget::mousePressEvent(QMouseEvent *event) {
    if (verificationStage_) {
        verificationMarker_->move(event->position().toPoint() - QPoint(targetHalf, targetHalf));
        verificationMarker_->show();
        verificationMarker_->raise();
        return;
    }
    touchedController_ = -1;
    finish();
}

void calibrationWidget::mouseMoveEvent(QMouseEvent *event) {
    if (verificationStage_) {
        verificationMarker_->move(event->position().toPoint() - QPoint(targetHalf, targetHalf));
    }
}

void calibrationWidget::mouseReleaseEvent(QMouseEvent *) {
    if (verificationStage_) {
        verificationMarker_->hide();
        return;
    }
    touchedController_ = -1;
    finish();
}

void calibrationWidget::keyPressEvent(QKeyEvent *) {
    touchedController_ = -1;
    finish();
}

}  // namespace korvex::calscreen
