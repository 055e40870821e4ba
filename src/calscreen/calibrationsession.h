#pragma once

#include <QPoint>
#include <QSize>
#include <array>
#include <optional>

#include "calscreen/controllerscan.h"
#include "model/calibrationkind.h"
#include "model/pointrecord.h"

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::calscreen {

// What a calibration session asks of the screen that shows it. The session calls these from
// its own steps, so the screen must not call back into the session from them, except that a
// target release which accepts the target reports it with CalibrationSession::targetAccepted
// before it returns.
class CalibrationScreen {
public:
    // The screen's size in pixels, which places the targets.
    virtual QSize screenSize() const = 0;
    // A finger is down (press) or lifted (release), for the target's animation.
    virtual void pressTarget() = 0;
    virtual void releaseTarget() = 0;
    // The current target was taken: hide it and bring it back to its full size.
    virtual void clearTarget() = 0;
    // The targets are done and the verification stage begins: offer Accept and Cancel.
    virtual void showVerification() = 0;
    // What the session shows has changed; paint it again.
    virtual void refresh() = 0;
    // The user accepted the result; the session finishes right after.
    virtual void accepted() = 0;
    // The session is over and wants no more ticks; the screen closes.
    virtual void sessionFinished() = 0;

protected:
    ~CalibrationScreen() = default;
};

// One run of a calibration, linearization or alignment, without its painting: it puts the
// controllers into calibration mode with their sound muted, polls the driver for raw touches,
// records one point per target, hands the points to the device model and, unless switched
// off, waits in a verification stage for Accept or Cancel before it stores or discards the
// result. Every end gives the controllers their pointer and sound back. The screen feeds it
// the poll and countdown ticks and the user's input.
//
// A point count for which the device model has no point set cannot show a single target; the
// screen then ends the session with endWithoutPointSet, as if the user had left it: nothing is
// sent, saved or discarded.
class CalibrationSession {
public:
    CalibrationSession(model::QWDriverInterface &deviceModel, CalibrationScreen &screen);
    // A host that throws the screen away early must not leave the touch dead.
    ~CalibrationSession();
    CalibrationSession(const CalibrationSession &) = delete;
    CalibrationSession &operator=(const CalibrationSession &) = delete;

    // False when the device model has no point set for the count.
    bool setPointCount(int count);
    void setInset(int percent) { inset_ = percent; }
    void setCalibrationMode(model::CalibrationMode mode) { calibrationMode_ = mode; }
    void setVerificationEnabled(bool enabled) { verificationEnabled_ = enabled; }

    // The 50 ms poll: reads one touch report and plays it on the target.
    void poll();
    // The second's tick of the countdown that cancels a session left alone.
    void countDown();
    // The current target is done: on to the next, or to the result after the last.
    void processedTarget();
    // The target's animation accepted a release; only a lift-off that the poll recorded
    // takes the target.
    void targetAccepted();
    void accept();
    void cancel();
    // A key or a pointer press away from the target leaves without saving or discarding.
    void abandon();
    void endWithoutPointSet();

    int pointCount() const { return pointCount_; }
    int inset() const { return inset_; }
    model::CalibrationMode calibrationMode() const { return calibrationMode_; }
    bool isVerificationEnabled() const { return verificationEnabled_; }
    bool isVerificationStage() const { return verificationStage_; }
    bool isFinished() const { return finished_; }
    int countdown() const { return countdown_; }
    // Point count + 1 in the verification stage.
    int targetIndex() const { return targetIndex_; }
    int pollIndex() const { return scan_.index(); }
    // The controller that gave the first target's point; -1 while there is none.
    int touchedController() const { return touchedController_; }
    // The record of one target; an empty record for an index outside the 255.
    const model::PointRecord &pointRecord(int index) const;
    // Where the target with this index is centred on the screen at its present size; none
    // when the index is not a target or the device model has no point set for the count.
    std::optional<QPoint> targetPosition(int index) const;

private:
    using PointRecords = std::array<model::PointRecord, model::kMaxPointRecords>;

    // Fills the first point-count records with the targets' screen positions at the present
    // size; false when there is no point set for the count.
    bool placeTargets(PointRecords &placed) const;
    void recordLiftOff(const model::TouchReport &report);
    void beginVerification();
    void saveAndFinish();
    void releaseControllers();
    // The sound is muted on the controller that was current at construction; only that
    // controller gets it back, whichever controller is current by then.
    void restoreTouchSound();
    void finish();

    model::QWDriverInterface &deviceModel_;
    CalibrationScreen &screen_;
    int countdown_;
    ControllerScan scan_;
    int initialController_;
    int inset_ = 20;
    model::CalibrationMode calibrationMode_ = model::CalibrationMode::Calibration;
    int targetIndex_ = 0;
    int pointCount_ = 4;
    bool verificationStage_ = false;
    bool verificationEnabled_ = true;
    PointRecords pointRecords_{};
    int touchedController_ = -1;
    bool hasPointSet_ = true;
    // Set only while the poll releases the target with the point it just recorded for it.
    bool liftOffRecorded_ = false;
    bool finished_ = false;
};

}  // namespace korvex::calscreen
