#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "calscreen/calibrationsession.h"
#include "calscreen/imageshrinker.h"
#include "model/calibrationkind.h"

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPushButton;

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::calscreen {

// The full-screen face of a calibration session: it paints the targets, the seconds left and
// the verification stage, and hands the session its poll and countdown ticks and the user's
// keys, pointer and buttons. It closes its window when the session is done; the host runs the
// event loop.
//
// A point count for which the device model has no point set ends the session as soon as the
// event loop runs, so that the host can still show its window first.
class calibrationWidget : public QWidget, private CalibrationScreen {
    Q_OBJECT

public:
    static constexpr int targetSize = imageShrinker::fullExtent;
    // The target's top-left corner sits this far up and left of its position.
    static constexpr int targetHalf = targetSize / 2;

    calibrationWidget(QWidget *parent, model::QWDriverInterface *deviceModel);
    ~calibrationWidget() override;

    void setPointCount(int count);
    void setInset(int percent);
    void setCalibrationMode(model::CalibrationMode mode);
    void setVerificationEnabled(bool enabled);

    const CalibrationSession &session() const { return session_; }
    // The seconds left as the target stage draws them at the screen's bottom edge.
    QString timeOutText() const;

signals:
    void calibrationAccepted();

public slots:
    void processedTarget();
    void timeoutProcessor();
    void cancelButtonClicked();
    void exitButtonClicked();
    void timeoutPollControllerState();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QSize screenSize() const override;
    void pressTarget() override;
    void releaseTarget() override;
    void clearTarget() override;
    void showVerification() override;
    void refresh() override;
    void accepted() override;
    void sessionFinished() override;

    QString cancelText() const;
    void paintTargetStage(QPainter &painter);
    void paintVerificationStage(QPainter &painter);

    CalibrationSession session_;
    QPixmap background_;
    QTimer countdownTimer_;
    QTimer pollTimer_;
    imageShrinker *target_ = nullptr;
    imageShrinker *verificationMarker_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
};

}  // namespace korvex::calscreen
