#pragma once

#include <QSize>
#include <QStringList>
#include <memory>

#include "calscreen/calibrationsession.h"
#include "touchwalk.h"

namespace korvex::test {

// Stands in for the calibration screen: notes what the session asks of it and plays the
// target's part, which takes a release only once the target has been held long enough.
class RecordingScreen final : public calscreen::CalibrationScreen {
public:
    calscreen::CalibrationSession *session = nullptr;
    bool held = false;         // a finger is on the target
    bool fullyShrunk = false;  // the next release accepts the target
    QStringList calls;

    QSize screenSize() const override { return {1000, 800}; }
    void pressTarget() override {
        calls << "press";
        held = true;
    }
    void releaseTarget() override {
        calls << "release";
        held = false;
        if (fullyShrunk) {
            fullyShrunk = false;
            session->targetAccepted();
        }
    }
    void clearTarget() override { calls << "clear"; }
    void showVerification() override { calls << "verification"; }
    void refresh() override { calls << "refresh"; }
    void accepted() override { calls << "accepted"; }
    void sessionFinished() override { calls << "finished"; }
};

// The touch walk on a session alone, with no window.
class SessionRun : public TouchWalk {
public:
    explicit SessionRun(const char *scenario = kThreeControllers) : TouchWalk(scenario) {}

    RecordingScreen screen;
    std::unique_ptr<calscreen::CalibrationSession> calibration;
    bool hasPointSet = false;

    bool build(int pointCount, bool verification) {
        if (!world.error().empty()) {
            return false;
        }
        calibration = std::make_unique<calscreen::CalibrationSession>(world.model(), screen);
        screen.session = calibration.get();
        calibration->setInset(20);
        hasPointSet = calibration->setPointCount(pointCount);
        calibration->setVerificationEnabled(verification);
        return true;
    }

    const calscreen::CalibrationSession &session() const override { return *calibration; }
    void poll() override { calibration->poll(); }

private:
    bool isTargetHeld() const override { return screen.held; }
    void shrinkTargetFully() override { screen.fullyShrunk = true; }
};

}  // namespace korvex::test
