/*
 * Connects a calibration session to Qt in both directions: timer ticks, buttons, keys and pointer
 * events go into session_, and the session answers through the CalibrationScreen overrides, which
 * animate the target, add the buttons, repaint or close the window. Painting keeps no stage of its
 * own but reads the session's state each time, and it is also where the target gets moved and
 * shown. Both timers run from construction until sessionFinished stops them.
 */
#include "calscreen/calibrationwidget.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <optional>

namespace korvex::calscreen {

namespace {

constexpr int countdownInterval = 1000;

constexpr int timeOutTextWidth = 92;
constexpr int timeOutTextHeight = 16;
// On a screen 1080 pixels high, Cancel spans 983 to 1023 and Accept 1031 to 1071, which leaves 8
// pixels between them and 9 below.
constexpr QPoint cancelButtonCorner(8, 97);  // from the left and bottom edges
constexpr QPoint acceptButtonCorner(8, 49);
constexpr QSize buttonSize(100, 40);
constexpr QSize verificationTextSize(373, 16);
constexpr QPoint verificationTextOffset(163, 9);  // up and left of the screen's centre

QFont textFont() {
    return QFont(QStringLiteral("Arial"), 10);
}

// The corner is turned into a position once, from the screen's height at the call, so a later
// resize does not move the button. The screen owns the button as its parent.
QPushButton *makeButton(const QString &text, QPoint corner, QWidget *screen) {
    auto *button = new QPushButton(text, screen);
    button->setGeometry(QRect(QPoint(corner.x(), screen->height() - corner.y()), buttonSize));
    // Keys belong to the screen: any key ends it, so no button may take the focus.
    button->setFocusPolicy(Qt::NoFocus);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    button->show();
    return button;
}

}  // namespace

// The session receives this object as its screen while target_ and the other pointers are not yet
// usable; they are set up in the body, before the event loop can deliver a first tick.
calibrationWidget::calibrationWidget(QWidget *parent, model::QWDriverInterface *deviceModel)
    : QWidget(parent),
      session_(*deviceModel, *this),
      background_(QStringLiteral(":/images/calibrationBackgroundPattern.png")) {
    // Qt skips erasing the widget before a paint, so paintEvent has to cover the whole rectangle
    // itself, which the tiled background does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    target_ = new imageShrinker(this);
    target_->setObjectName(QStringLiteral("target"));
    target_->resize(targetSize, targetSize);
    // The signal is emitted inside releaseTarget, and this direct connection brings it to the
    // session before that call returns.
    connect(target_, &imageShrinker::targetAccepted, this, [this] { session_.targetAccepted(); });

    connect(&countdownTimer_, &QTimer::timeout, this, &calibrationWidget::timeoutProcessor);
    countdownTimer_.start(countdownInterval);
    // Qt's default coarse timers may be off by five percent, which would make the poll period
    // uneven.
    pollTimer_.setTimerType(Qt::PreciseTimer);
    connect(&pollTimer_, &QTimer::timeout, this, &calibrationWidget::timeoutPollControllerState);
    pollTimer_.start(ControllerScan::pollInterval);

    verificationMarker_ = new imageShrinker(this);
    verificationMarker_->setObjectName(QStringLiteral("verificationMarker"));
    verificationMarker_->resize(targetSize, targetSize);
    // The screen keeps the pointer while the marker moves under it.
    verificationMarker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    verificationMarker_->hide();
}

// Members go in reverse order of declaration, so the timers are gone before session_ is destroyed;
// the child widgets follow later, with the QWidget base.
calibrationWidget::~calibrationWidget() = default;

void calibrationWidget::setPointCount(int count) {
    if (!session_.setPointCount(count)) {
        // Queued, so that the host can still show its window before the screen closes it.
        QMetaObject::invokeMethod(
            this, [this] { session_.endWithoutPointSet(); }, Qt::QueuedConnection);
    }
    update();
}

void calibrationWidget::setInset(int percent) {
    session_.setInset(percent);
}

void calibrationWidget::setCalibrationMode(model::CalibrationMode mode) {
    session_.setCalibrationMode(mode);
}

void calibrationWidget::setVerificationEnabled(bool enabled) {
    session_.setVerificationEnabled(enabled);
}

void calibrationWidget::processedTarget() {
    session_.processedTarget();
}

void calibrationWidget::timeoutProcessor() {
    session_.countDown();
    // The button exists only from the verification stage on; before that the seconds are painted
    // by paintTargetStage.
    if (cancelButton_ != nullptr) {
        cancelButton_->setText(cancelText());
    }
}

void calibrationWidget::cancelButtonClicked() {
    session_.cancel();
}

void calibrationWidget::exitButtonClicked() {
    session_.accept();
}

void calibrationWidget::timeoutPollControllerState() {
    session_.poll();
}

QSize calibrationWidget::screenSize() const {
    return size();
}

void calibrationWidget::pressTarget() {
    target_->mousePressEvent();
}

// A fully shrunk target answers with targetAccepted; one lifted too early starts growing back and
// the session hears nothing.
void calibrationWidget::releaseTarget() {
    target_->mouseReleaseEvent();
}

// The target stays hidden until paintTargetStage places it for the next index, so it never shows
// at full size in the old place.
void calibrationWidget::clearTarget() {
    target_->hide();
    target_->resetTarget();
}

void calibrationWidget::showVerification() {
    cancelButton_ = makeButton(cancelText(), cancelButtonCorner, this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    connect(cancelButton_, &QPushButton::clicked, this, &calibrationWidget::cancelButtonClicked);
    QPushButton *acceptButton = makeButton(
        QCoreApplication::translate("calibrationWidget", "Accept"), acceptButtonCorner, this);
    acceptButton->setObjectName(QStringLiteral("acceptButton"));
    connect(acceptButton, &QPushButton::clicked, this, &calibrationWidget::exitButtonClicked);
}

void calibrationWidget::refresh() {
    update();
}

void calibrationWidget::accepted() {
    emit calibrationAccepted();
}

// The timers stop first so that no further tick reaches the finished session. window() is the
// enclosing dialog, or this widget itself when it has no parent.
void calibrationWidget::sessionFinished() {
    pollTimer_.stop();
    countdownTimer_.stop();
    window()->close();
}

// The class's own name, not its namespaced meta-object name, is the translation context.
QString calibrationWidget::cancelText() const {
    return QCoreApplication::translate("calibrationWidget", "Cancel (%1)")
        .arg(session_.countdown());
}

QString calibrationWidget::timeOutText() const {
    // The format is translated, not the formatted text: no translation could hold every
    // count.
    return QCoreApplication::translate("calibrationWidget", "TimeOut: %1")
        .arg(session_.countdown());
}

bool calibrationWidget::focusNextPrevChild(bool) {
    // Tab is a key like any other here: it ends the screen instead of moving the focus.
    return false;
}

// A session that finished outside the verification stage leaves only the background.
void calibrationWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), background_);
    painter.setFont(textFont());
    painter.setPen(Qt::black);
    if (session_.isVerificationStage()) {
        paintVerificationStage(painter);
    } else if (!session_.isFinished()) {
        paintTargetStage(painter);
    }
}

void calibrationWidget::paintTargetStage(QPainter &painter) {
    const std::optional<QPoint> position = session_.targetPosition(session_.targetIndex());
    if (!position) {
        target_->hide();
        return;
    }
    // On a 1920 by 1080 screen, a target at (384, 216) is in the left and upper half: its label
    // goes right and bottom, and the seconds start at x 1828. A target exactly on a centre line
    // counts as right or upper.
    const bool leftHalf = position->x() < width() / 2;
    const bool lowerHalf = position->y() > height() / 2;
    // The label sits on the target's side that faces the screen's centre.
    target_->setLabelAlignment((leftHalf ? Qt::AlignRight : Qt::AlignLeft) |
                               (lowerHalf ? Qt::AlignTop : Qt::AlignBottom));
    target_->move(*position - QPoint(targetHalf, targetHalf));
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
    if (session_.isVerificationStage()) {
        verificationMarker_->move(event->position().toPoint() - QPoint(targetHalf, targetHalf));
        verificationMarker_->show();
        // The buttons were created after the marker and would otherwise cover it.
        verificationMarker_->raise();
        return;
    }
    session_.abandon();
}

// Without mouse tracking, which is off by default, moves arrive only while a button is held, so
// the marker is already showing.
void calibrationWidget::mouseMoveEvent(QMouseEvent *event) {
    if (session_.isVerificationStage()) {
        verificationMarker_->move(event->position().toPoint() - QPoint(targetHalf, targetHalf));
    }
}

void calibrationWidget::mouseReleaseEvent(QMouseEvent *) {
    if (session_.isVerificationStage()) {
        verificationMarker_->hide();
        return;
    }
    session_.abandon();
}

// Keys end the session in the verification stage too, unlike the pointer. The event is not handed
// to the base class, which would pass it on to the enclosing dialog.
void calibrationWidget::keyPressEvent(QKeyEvent *) {
    session_.abandon();
}

}  // namespace korvex::calscreen
