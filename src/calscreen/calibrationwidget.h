#pragma once

#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <array>

#include "calscreen/imageshrinker.h"
#include "model/calibrationkind.h"
#include "model/pointrecord.h"

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPushButton;

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::calscreen {

// The full-screen target sequence of a calibration, linearization or alignment. It polls the
// driver for raw touches, records one point per target, hands the points to the device model
// and, unless switched off, lets the user verify the result before it is stored. It closes its
// window when it is done; the host runs the event loop.
//
// A point count for which the device model has no point set cannot show a single target: the
// screen then ends itself as soon as the event loop runs, as if the user had left it: nothing is
// sent, saved or discarded.
class calibrationWidget : public QWidget {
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

    int pointCount() const { return pointCount_; }
    int inset() const { return inset_; }
    model::CalibrationMode calibrationMode() const { return calibrationMode_; }
    bool isVerificationEnabled() const { return verificationEnabled_; }
    bool isVerificationStage() const { return verificationStage_; }
    bool isFinished() const { return finished_; }
    int countdown() const { return countdown_; }
    int targetIndex() const { return targetIndex_; }
    int pollIndex() const { return pollIndex_; }
    int touchedController() const { return touchedController_; }
    // The record of one target; an empty record for an index outside the 255.
    const model::PointRecord &pointRecord(int index) const;
    // Where the target with this index is centred on the screen at its present size; a null
    // point when the device model has no point set for the count.
    QPoint targetPosition(int index) const;
    imageShrinker *target() const { return target_; }
    imageShrinker *verificationMarker() const { return verificationMarker_; }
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
    using PointRecords = std::array<model::PointRecord, model::kMaxPointRecords>;

    // Fills the first point-count records with the targets' screen positions at the present
    // size; false when there is no point set for the count.
    bool placeTargets(PointRecords &placed) const;
    // The target's acceptance: taken only from the poll's lift-off.
    void targetReleased();
    void finishWithoutPointSet();
    void beginVerification();
    void saveAndFinish();
    void releaseControllers();
    // The sound is muted on the controller that was current at construction; only that
    // controller gets it back, whichever controller is current by then.
    void restoreTouchSound();
    void finish();
    QString cancelText() const;
    void paintTargetStage(QPainter &painter);
    void paintVerificationStage(QPainter &painter);

    model::QWDriverInterface *deviceModel_;
    int inset_ = 20;
    model::CalibrationMode calibrationMode_ = model::CalibrationMode::Calibration;
    int countdown_ = 0;
    int targetIndex_ = 0;
    int pointCount_ = 4;
    bool verificationStage_ = false;
    bool verificationEnabled_ = true;
    QPixmap background_;
    QTimer countdownTimer_;
    QTimer pollTimer_;
    imageShrinker *target_ = nullptr;
    imageShrinker *verificationMarker_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QPushButton *acceptButton_ = nullptr;
    PointRecords pointRecords_{};
    int pollIndex_ = 0;
    int initialController_ = 0;
    int controllerCount_ = 0;
    int touchedController_ = -1;
    bool hasPointSet_ = true;
    // Set only while the poll releases the target with the point it just recorded for it.
    bool liftOffRecorded_ = false;
    bool finished_ = false;
};

}  // namespace korvex::calscreen
