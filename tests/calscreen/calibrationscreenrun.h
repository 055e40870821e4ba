#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QString>
#include <memory>

#include "calscreen/calibrationwidget.h"
#include "screenmodel.h"

namespace korvex::test {

// One serial and two USB controllers; the model lists the serial one first, so a
// controller's position in the scenario is also its index in the model.
const char *const kThreeControllers = R"({"controllers": [
  {"kind": "serial", "id": 1, "display_text": "Unassigned"},
  {"kind": "usb", "id": 1, "unit": 0, "display_text": "Unassigned"},
  {"kind": "usb", "id": 2, "unit": 1, "display_text": "Unassigned"}
]})";

// Raw points touched at the four targets (0x11, 0xF1, 0xFF, 0x1F); with inset 20 they
// extrapolate to (333, 333), (3666, 333), (3666, 3666) and (333, 3666).
const QPoint kRawTouches[] = {{1000, 1000}, {3000, 1000}, {3000, 3000}, {1000, 3000}};

// A calibration screen over the world's device model, 1000 x 800 with inset 20, and the
// touches that walk it through its targets.
class CalibrationScreenRun {
public:
    explicit CalibrationScreenRun(const char *scenario = kThreeControllers) : world(scenario) {}

    ScreenModel world;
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

    // Puts a finger down on the controller and polls until the screen has read it.
    bool press(int controller, QPoint raw) {
        if (!world.emulator().press(controller, raw.x(), raw.y())) {
            return false;
        }
        return pollUntil([this] { return screen->target()->isShrinking(); });
    }

    // Holds until the target is fully shrunk, then lifts and polls until the target is taken.
    bool holdAndLift(int controller) {
        for (int step = 0; step < 60 && !screen->target()->isFullyShrunk(); ++step) {
            screen->target()->shrinkTimeout();
        }
        const int index = screen->targetIndex();
        if (!world.emulator().release(controller)) {
            return false;
        }
        return pollUntil(
            [this, index] { return screen->targetIndex() != index || screen->isFinished(); });
    }

    bool touchTarget(int controller, QPoint raw) {
        return press(controller, raw) && holdAndLift(controller);
    }

    bool touchAllTargets(int controller) {
        for (const QPoint raw : kRawTouches) {
            if (!touchTarget(controller, raw)) {
                return false;
            }
        }
        return true;
    }

    // While the first target shows the poll visits one controller per tick.
    template <typename Condition>
    bool pollUntil(Condition condition) {
        for (int tick = 0; tick < 2 * world.model().controllerCount() + 2; ++tick) {
            screen->timeoutPollControllerState();
            if (condition()) {
                return true;
            }
        }
        return false;
    }

    QJsonObject controller(int position) { return world.emulator().controllerState(position); }

    bool logHas(const QString &request) {
        for (const QJsonObject &entry : world.emulator().log()) {
            if (entry.value("request").toString() == request) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace korvex::test

#define REQUIRE_BUILT(run, count, verification) \
    QVERIFY2((run).build(count, verification), (run).world.error().c_str())
