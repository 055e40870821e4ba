#include <QJsonObject>
#include <QTest>

#include "calscreen/calibrationsession.h"
#include "sessionrun.h"

using korvex::test::kPacketAfterCheckByte;
using korvex::test::kRawTouches;
using korvex::test::packetAfterCheckByte;
using Run = korvex::test::SessionRun;

namespace {

// The words the tunnel driver was given by IOCTL_SET_TOUCH_SETTINGS since the log was cleared.
QStringList touchSettingsWrites(Run &run) {
    QStringList words;
    for (const QJsonObject &entry :
         run.world.emulator().requestsNamed("IOCTL_SET_TOUCH_SETTINGS")) {
        words << entry.value("in").toString();
    }
    return words;
}

// Switches the touch sound to the system sound event on controller 0 and leaves that
// controller current, as a session then finds it; the word the driver was given, or nothing
// when the write failed.
QString soundOnFirstController(Run &run) {
    constexpr uint32_t kSystemSoundEvent = 0x40000000;
    run.world.model().selectController(0, false, true);
    if (run.world.model().writeTouchSettings(0, kSystemSoundEvent) != 0) {
        return QString();
    }
    // The list follows the log, so the last word is the one just written, whatever was logged
    // before it.
    return touchSettingsWrites(run).last();
}

bool inCalibrationMode(Run &run, int position) {
    return run.controller(position).value("calibration_mode").toBool();
}

// Turns an absent position into a point that QCOMPARE can check like the others; (-1, -1) lies
// outside the screen, so it can't be mistaken for a target.
QPoint positionOrNowhere(const std::optional<QPoint> &position) {
    return position.value_or(QPoint(-1, -1));
}

}  // namespace

// The session alone, over the real device model and the emulator, with a stand-in screen.
class CalibrationSessionTest : public QObject {
    Q_OBJECT

private slots:
    // The centres fit a 1000 x 800 screen with an inset of 20 percent: 200 and 800 across, 160 and
    // 640 down, with the fifth target in the middle at 500, 400. Indexes on either side of the set
    // must give no position.
    void targetsArePlacedInsideTheInset_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("centre");
        // The five-point set is 0x11 0xF1 0xFF 0x1F 0x88.
        QTest::newRow("0x11") << 0 << QPoint(200, 160);
        QTest::newRow("0xF1") << 1 << QPoint(800, 160);
        QTest::newRow("0xFF") << 2 << QPoint(800, 640);
        QTest::newRow("0x1F") << 3 << QPoint(200, 640);
        QTest::newRow("0x88") << 4 << QPoint(500, 400);
        QTest::newRow("past the last") << 5 << QPoint(-1, -1);
        QTest::newRow("before the first") << -1 << QPoint(-1, -1);
    }
    void targetsArePlacedInsideTheInset() {
        QFETCH(int, index);
        QFETCH(QPoint, centre);
        Run run("{}");
        REQUIRE_BUILT(run, 5, true);
        QCOMPARE(positionOrNowhere(run.session().targetPosition(index)), centre);
    }

    void pollWalksTheControllersUntilTheFirstTargetIsTaken() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        // The starting index is read, not assumed. Six ticks then pass every controller twice:
        // from 0 the polls give 1, 2, 0, 1, 2, 0.
        const int start = run.session().pollIndex();
        for (int tick = 1; tick <= 6; ++tick) {
            run.poll();
            QCOMPARE(run.session().pollIndex(), (start + tick) % 3);
        }
        QVERIFY(run.touchTarget(1, kRawTouches[0]));
        QCOMPARE(run.session().touchedController(), 1);
        QCOMPARE(run.session().pointRecord(0).x, 1000);
        QCOMPARE(run.session().pointRecord(0).y, 1000);
        // Four ticks are more than the three controllers, so an index that still walked would
        // leave 1 during this loop.
        for (int tick = 0; tick < 4; ++tick) {
            run.poll();
            QCOMPARE(run.session().pollIndex(), 1);
        }
    }

    void theTouchedControllerIsCalibratedAndAssigned() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QVERIFY(run.touchAllTargets(2));
        // Without verification the last target saves and finishes at once.
        QVERIFY(run.session().isFinished());
        const QStringList &calls = run.screen.calls;
        // Earlier targets record releases too. Only the tail from the last one on is compared,
        // which shows what the fourth target sets off and in which order.
        QCOMPARE(calls.mid(calls.lastIndexOf("release")),
                 QStringList({"release", "clear", "finished"}));
        const QJsonObject touched = run.controller(2);
        // The sent packet is checked against the expected constant and the stored calibration
        // against the sent one, so the two checks together show that the new calibration was both
        // applied and kept.
        QCOMPARE(packetAfterCheckByte(touched.value("sent").toObject()),
                 QString(kPacketAfterCheckByte));
        QCOMPARE(touched.value("stored").toObject().value("calibration"),
                 touched.value("sent").toObject().value("calibration"));
        QCOMPARE(touched.value("stored").toObject().value("display_name").toString(),
                 QString("DISPLAY1"));
        for (int position = 0; position < 3; ++position) {
            QVERIFY(!inCalibrationMode(run, position));
        }
        // On the controllers nobody touched, the sent calibration must still equal the stored one.
        for (const int untouched : {0, 1}) {
            QCOMPARE(run.controller(untouched).value("sent").toObject().value("calibration"),
                     run.controller(untouched).value("stored").toObject().value("calibration"));
        }
    }

    void allControllersStayInCalibrationModeWhileTargetsShow() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        for (int position = 0; position < 3; ++position) {
            QVERIFY(inCalibrationMode(run, position));
        }
    }

    void everyFingerDownReportResetsTheCountdown() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QCOMPARE(run.session().countdown(), 10);
        // The count goes 10 to 7, back to 10 with the press, down to 8 in two ticks, and back to
        // 10 when the report of the move is read.
        for (int tick = 0; tick < 3; ++tick) {
            run.calibration->countDown();
        }
        QCOMPARE(run.session().countdown(), 7);
        QVERIFY(run.press(0, kRawTouches[0]));
        QCOMPARE(run.session().countdown(), 10);
        run.calibration->countDown();
        run.calibration->countDown();
        QVERIFY(run.world.emulator().move(0, 1010, 1010));
        QVERIFY(run.pollUntil([&run] { return run.session().countdown() == 10; }));
        // With no newer report the finger counts as gone for the countdown.
        run.calibration->countDown();
        // This poll finds no new report, so it must leave the count at 9 although the finger was
        // never lifted.
        run.poll();
        QCOMPARE(run.session().countdown(), 9);
    }

    void theCountdownStartsAgainWithEveryTarget() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        // Stops at three of the four targets: without verification the fourth ends the session,
        // and no next target would start a countdown.
        for (int target = 0; target < 3; ++target) {
            // The press comes before the ticks because its own report sets the count to 10. Four
            // ticks then give 6, and only the change of target can explain the 10 after the lift.
            QVERIFY(run.press(0, kRawTouches[target]));
            for (int tick = 0; tick < 4; ++tick) {
                run.calibration->countDown();
            }
            QCOMPARE(run.session().countdown(), 6);
            QVERIFY(run.holdAndLift(0));
            QCOMPARE(run.session().targetIndex(), target + 1);
            QCOMPARE(run.session().countdown(), 10);
        }
    }

    void theCountdownRunningOutDiscards() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QVERIFY(run.world.emulator().clearLog());
        // Nine ticks take the count from 10 to 1 and the session must still run; the tenth ends
        // it. The polls in between see no finger and so must not reset the count.
        for (int tick = 0; tick < 9; ++tick) {
            run.poll();
            run.calibration->countDown();
        }
        QVERIFY(!run.session().isFinished());
        run.calibration->countDown();
        QVERIFY(run.session().isFinished());
        QCOMPARE(run.screen.calls.last(), QStringLiteral("finished"));
        // The log was cleared after the build, so this reload belongs to the discard: the settings
        // are read back from the store.
        QVERIFY(run.logHas("IOCTL_RELOAD_SETTINGS"));
    }

    void verificationFollowsTheLastTarget() {
        Run run;
        REQUIRE_BUILT(run, 4, true);
        QVERIFY(run.touchAllTargets(0));
        QVERIFY(run.session().isVerificationStage());
        QVERIFY(!run.session().isFinished());
        // After four targets the index reads 5, not 4, and the countdown starts from 90 instead of
        // 10.
        QCOMPARE(run.session().targetIndex(), 5);
        QCOMPARE(run.session().countdown(), 90);
        QCOMPARE(run.screen.calls.count("verification"), 1);
        run.calibration->countDown();
        QCOMPARE(run.session().countdown(), 89);
        // The touched controller alone lets the finger move the pointer again.
        QVERIFY(!inCalibrationMode(run, 0));
        QVERIFY(inCalibrationMode(run, 1));
    }

    // What each way out of the verification stage leaves in the driver: the new calibration
    // sent, stored, or the stored one read back.
    void verificationEnds_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("accepts");
        QTest::addColumn<bool>("sentIsNew");
        QTest::addColumn<bool>("storedIsNew");
        QTest::newRow("accept") << "accept" << true << true << true;
        QTest::newRow("cancel") << "cancel" << false << false << false;
        // The only way out that leaves the two apart: the controller goes on with the new
        // calibration it was sent, while the store still holds the old one.
        QTest::newRow("key") << "abandon" << false << true << false;
    }
    void verificationEnds() {
        QFETCH(QString, way);
        QFETCH(bool, accepts);
        QFETCH(bool, sentIsNew);
        QFETCH(bool, storedIsNew);
        Run run;
        REQUIRE_BUILT(run, 4, true);
        QVERIFY(run.touchAllTargets(1));
        // Drops the calls made while the targets were touched, so the comparison below sees just
        // the way out.
        run.screen.calls.clear();
        if (way == "accept") {
            run.calibration->accept();
        } else if (way == "cancel") {
            run.calibration->cancel();
        } else {
            run.calibration->abandon();
        }
        QVERIFY(run.session().isFinished());
        QCOMPARE(run.screen.calls,
                 accepts ? QStringList({"accepted", "finished"}) : QStringList({"finished"}));
        const QJsonObject touched = run.controller(1);
        const QJsonObject sent = touched.value("sent").toObject();
        const QJsonObject stored = touched.value("stored").toObject();
        // Comparing the result of the equality with the expected flag lets one line check both
        // that a new packet arrived and that it did not.
        QCOMPARE(packetAfterCheckByte(sent) == kPacketAfterCheckByte, sentIsNew);
        QCOMPARE(packetAfterCheckByte(stored) == kPacketAfterCheckByte, storedIsNew);
        if (accepts) {
            QCOMPARE(stored.value("display_name").toString(), QString("DISPLAY1"));
        }
    }

    // Leaving after the first target forgets the controller it came from: the initial
    // controller is current again, its settings not reloaded.
    void abandoningForgetsTheTouchedController() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        // Read before any touch, because taking the first target makes the touched controller the
        // current one.
        const int initial = run.world.model().currentController();
        QVERIFY(run.touchTarget(2, kRawTouches[0]));
        QCOMPARE(run.session().touchedController(), 2);
        // Cleared after the touch, so that the absent requests checked below are statements about
        // abandon() alone.
        QVERIFY(run.world.emulator().clearLog());
        run.calibration->abandon();
        QVERIFY(run.session().isFinished());
        QCOMPARE(run.session().touchedController(), -1);
        QCOMPARE(run.world.model().currentController(), initial);
        QVERIFY(!run.logHas("IOCTL_RELOAD_SETTINGS"));
        QVERIFY(!run.logHas("IOCTL_SAVE_CALIBRATION"));
        // A settings reload would read the right-click values.
        QVERIFY(!run.logHas("IOCTL_GET_RIGHT_CLICK"));
        // Controllers that were never touched were in calibration mode as well, so all three must
        // have left it.
        for (int position = 0; position < 3; ++position) {
            QVERIFY(!inCalibrationMode(run, position));
        }
    }

    void theTouchSoundIsMutedForTheTargetsAndRestoredThroughTheSettingsWrite() {
        Run run;
        QVERIFY2(run.world.error().empty(), run.world.error().c_str());
        // The sound has to be on before the session is built, since building it is what mutes the
        // sound. The world's error is checked first because this call already uses the model.
        const QString sounding = soundOnFirstController(run);
        QVERIFY(!sounding.isEmpty());
        QVERIFY(run.world.emulator().clearLog());
        REQUIRE_BUILT(run, 4, false);
        const QStringList muted = touchSettingsWrites(run);
        QCOMPARE(muted.size(), 1);
        // The muted word is compared only for being different: the test does not depend on which
        // bits the mute changes.
        QVERIFY(muted.first() != sounding);
        QVERIFY(run.world.emulator().clearLog());
        // The last target's restore sends the saved sound back; the one at finish reads the
        // word again and sends it unchanged.
        QVERIFY(run.touchAllTargets(0));
        QCOMPARE(touchSettingsWrites(run), QStringList({sounding, sounding}));
        QStringList traffic;
        for (const QJsonObject &entry : run.world.emulator().log()) {
            const QString request = entry.value("request").toString();
            if (request.endsWith("_TOUCH_SETTINGS")) {
                // "IOCTL_" is six characters long, so the three after it name the direction:
                // IOCTL_GET_TOUCH_SETTINGS gives GET and IOCTL_SET_TOUCH_SETTINGS gives SET.
                traffic << request.mid(6, 3);
            }
        }
        // Restore, the touched controller's settings reload, restore.
        QCOMPARE(traffic, QStringList({"GET", "SET", "GET", "GET", "SET"}));
    }

    // A host that drops its screen in the middle of a run still gives the touch back.
    void aSessionDroppedEarlyLeavesCalibrationModeAndRestoresTheSound() {
        Run run;
        QVERIFY2(run.world.error().empty(), run.world.error().c_str());
        const QString sounding = soundOnFirstController(run);
        QVERIFY(!sounding.isEmpty());
        REQUIRE_BUILT(run, 4, true);
        QVERIFY(run.touchTarget(1, kRawTouches[0]));
        QVERIFY(run.world.emulator().clearLog());
        // Destroys the session with one target taken and the sound still muted. No accept, cancel
        // or abandon came first, so the destructor has to restore the sound and end calibration
        // mode by itself.
        run.calibration.reset();
        QCOMPARE(touchSettingsWrites(run), QStringList({sounding}));
        for (int position = 0; position < 3; ++position) {
            QVERIFY(!inCalibrationMode(run, position));
        }
        // Dropping the session neither sends the unfinished calibration nor reads the stored
        // settings back.
        QVERIFY(!run.logHas("IOCTL_RELOAD_SETTINGS"));
        QVERIFY(!run.logHas("IOCTL_SET_CALIBRATION"));
    }

    // A release the poll did not read, as a mouse hold on the target gives, takes no target:
    // the session has the target grow back instead.
    void anAcceptanceWithoutALiftOffTakesNoTarget() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QVERIFY(run.world.emulator().clearLog());
        // Repeated three times, with a poll after each, to show that refused acceptances do not
        // add up to a taken target.
        for (int hold = 0; hold < 3; ++hold) {
            run.screen.calls.clear();
            // Called directly, with no press or lift in the emulator, so the session has no
            // released touch to take a point from.
            run.calibration->targetAccepted();
            QCOMPARE(run.screen.calls, QStringList({"release"}));
            QCOMPARE(run.session().targetIndex(), 0);
            run.poll();
        }
        // Checked before the real touches, which do send a calibration and would hide one sent too
        // early.
        QVERIFY(!run.logHas("IOCTL_SET_CALIBRATION"));
        // The touches that follow still calibrate, with their own points.
        QVERIFY(run.touchAllTargets(1));
        const QJsonObject stored = run.controller(1).value("stored").toObject();
        QCOMPARE(packetAfterCheckByte(stored), QString(kPacketAfterCheckByte));
    }

    // Seven is a count with no targets behind it. The run can still be built, but even the first
    // target has no position, so no touch could ever move the session on.
    void aCountWithoutPointSetEndsTheSessionUntouched() {
        Run run;
        REQUIRE_BUILT(run, 7, false);
        QVERIFY(!run.hasPointSet);
        QVERIFY(!run.session().targetPosition(0));
        QVERIFY(run.world.emulator().clearLog());
        // The session finishes with "finished" as its only screen call, and it neither sends a
        // calibration nor reloads the settings.
        run.calibration->endWithoutPointSet();
        QVERIFY(run.session().isFinished());
        QCOMPARE(run.screen.calls, QStringList({"finished"}));
        QVERIFY(!run.logHas("IOCTL_SET_CALIBRATION"));
        QVERIFY(!run.logHas("IOCTL_RELOAD_SETTINGS"));
    }

    void aCountWithAPointSetIsNotEndedAsOneWithout() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QVERIFY(run.hasPointSet);
        // With a point set present the call must do nothing: the session goes on and the screen
        // hears nothing.
        run.calibration->endWithoutPointSet();
        QVERIFY(!run.session().isFinished());
        QVERIFY(run.screen.calls.isEmpty());
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included below;
// without it the class's meta-object would be undefined at link time.
QTEST_MAIN(CalibrationSessionTest)
#include "calibrationsessiontest.moc"
