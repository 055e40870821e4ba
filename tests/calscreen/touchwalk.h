#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QString>

#include "calscreen/calibrationsession.h"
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

// The packet those points give, without its check byte: N, then code, x << 4, y << 4.
const char *const kPacketAfterCheckByte =
    "04"
    "1114d014d0"
    "f1e52014d0"
    "ffe520e520"
    "1f14d0e520";

// The emulator's packet text (hex) without its first byte, the check byte.
inline QString packetAfterCheckByte(const QJsonObject &settings) {
    return settings.value("calibration").toString().toLower().mid(2);
}

// A calibration session over the world's device model on a 1000 x 800 screen with inset 20,
// and the touches that walk it through its targets. What shows the session, and so what
// polls it and animates its target, is the subclass's.
class TouchWalk {
public:
    ScreenModel world;

    // Puts a finger down on the controller and polls until the session has read it.
    bool press(int controller, QPoint raw) {
        if (!world.emulator().press(controller, raw.x(), raw.y())) {
            return false;
        }
        return pollUntil([this] { return isTargetHeld(); });
    }

    // Holds until the target is fully shrunk, then lifts and polls until the target is taken.
    bool holdAndLift(int controller) {
        shrinkTargetFully();
        const int index = session().targetIndex();
        if (!world.emulator().release(controller)) {
            return false;
        }
        return pollUntil(
            [this, index] { return session().targetIndex() != index || session().isFinished(); });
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
            poll();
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

    virtual const calscreen::CalibrationSession &session() const = 0;
    // One tick of the 50 ms poll.
    virtual void poll() = 0;

protected:
    explicit TouchWalk(const char *scenario) : world(scenario) {}
    virtual ~TouchWalk() = default;

    // The target shows a finger on it.
    virtual bool isTargetHeld() const = 0;
    // Holds the target long enough for a lift-off to take it.
    virtual void shrinkTargetFully() = 0;
};

}  // namespace korvex::test

#define REQUIRE_BUILT(run, count, verification) \
    QVERIFY2((run).build(count, verification), (run).world.error().c_str())
