/*
 * Lets the steps of TouchWalk drive a real calibration widget. build() must succeed before the
 * other members are used, since they reach through the screen pointer it fills.
 */
#pragma once

#include <memory>

#include "calscreen/calibrationwidget.h"
#include "calscreen/imageshrinker.h"
#include "touchwalk.h"

namespace korvex::test {

// The touch walk on the real calibration screen, its real target and its poll slot.
class CalibrationScreenRun : public TouchWalk {
public:
    explicit CalibrationScreenRun(const char *scenario = kThreeControllers) : TouchWalk(scenario) {}

    std::unique_ptr<calscreen::calibrationWidget> screen;

    bool build(int pointCount, bool verification) {
        if (!world.error().empty()) {
            return false;
        }
        screen = std::make_unique<calscreen::calibrationWidget>(nullptr, &world.model());
        screen->resize(1000, 800);
        screen->setInset(20);
        screen->setPointCount(pointCount);
        screen->setVerificationEnabled(verification);
        screen->show();
        return true;
    }

    // Found by type and object name; findChild gives null when no such child exists.
    calscreen::imageShrinker *target() const {
        return screen->findChild<calscreen::imageShrinker *>("target");
    }

    const calscreen::CalibrationSession &session() const override { return screen->session(); }
    void poll() override { screen->timeoutPollControllerState(); }

private:
    bool isTargetHeld() const override { return target()->isShrinking(); }
    void shrinkTargetFully() override {
        // Calls the shrink step directly instead of waiting for a timer. The bound of 60 ends the
        // loop even if the target never becomes fully shrunk.
        for (int step = 0; step < 60 && !target()->isFullyShrunk(); ++step) {
            target()->shrinkTimeout();
        }
    }
};

}  // namespace korvex::test
