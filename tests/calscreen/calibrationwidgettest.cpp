#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "calibrationscreenrun.h"
#include "calscreen/calibrationwidget.h"
#include "calscreen/calibrationwindow.h"
#include "screenmodel.h"

using korvex::calscreen::calibrationWidget;
using korvex::test::kRawTouches;
using korvex::test::kThreeControllers;
using Run = korvex::test::CalibrationScreenRun;
using korvex::test::ScreenModel;

namespace {

// The packet those points give, without its check byte: N, then code, x << 4, y << 4.
const char *const kPacketAfterCheckByte =
    "04"
    "1114d014d0"
    "f1e52014d0"
    "ffe520e520"
    "1f14d0e520";

// The emulator's packet text (hex) without its first byte, the check byte.
QString packetAfterCheckByte(const QJsonObject &settings) {
    return settings.value("calibration").toString().toLower().mid(2);
}

// The words the tunnel driver was given by IOCTL_SET_TOUCH_SETTINGS since the log was cleared.
QStringList touchSettingsWrites(Run &run) {
    QStringList words;
    for (const QJsonObject &entry :
         run.world.emulator().requestsNamed("IOCTL_SET_TOUCH_SETTINGS")) {
        words << entry.value("in").toString();
    }
    return words;
}

}  // namespace

class CalibrationWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void signalAndSlotsAreDeclaredInOrder() {
        const QMetaObject &meta = calibrationWidget::staticMetaObject;
        QStringList methods;
        for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
            methods << QString::fromLatin1(meta.method(index).methodSignature());
        }
        QCOMPARE(methods, QStringList({"calibrationAccepted()", "processedTarget()",
                                       "timeoutProcessor()", "cancelButtonClicked()",
                                       "exitButtonClicked()", "timeoutPollControllerState()"}));
    }

    void targetsArePlacedInsideTheInset_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<int>("labelAlignment");
        // The five-point set is 0x11 0xF1 0xFF 0x1F 0x88.
        QTest::newRow("0x11") << 0 << QPoint(200, 160) << int(Qt::AlignRight | Qt::AlignBottom);
        QTest::newRow("0xF1") << 1 << QPoint(800, 160) << int(Qt::AlignLeft | Qt::AlignBottom);
        QTest::newRow("0xFF") << 2 << QPoint(800, 640) << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("0x1F") << 3 << QPoint(200, 640) << int(Qt::AlignRight | Qt::AlignTop);
        QTest::newRow("0x88") << 4 << QPoint(500, 400) << int(Qt::AlignLeft | Qt::AlignBottom);
    }
    void targetsArePlacedInsideTheInset() {
        QFETCH(int, index);
        QFETCH(QPoint, centre);
        QFETCH(int, labelAlignment);
        Run run("{}");
        REQUIRE_BUILT(run, 5, true);
        QCOMPARE(run.screen->targetPosition(index), centre);
        for (int accepted = 0; accepted < index; ++accepted) {
            run.screen->processedTarget();
        }
        run.screen->grab();  // paints, which places the target
        QVERIFY(run.screen->target()->isVisible());
        QCOMPARE(run.screen->target()->geometry(), QRect(centre - QPoint(56, 56), QSize(113, 113)));
        QCOMPARE(int(run.screen->target()->labelAlignment()), labelAlignment);
    }

    void pollWalksTheControllersUntilTheFirstTargetIsTaken() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        const int start = run.screen->pollIndex();
        for (int tick = 1; tick <= 6; ++tick) {
            run.screen->timeoutPollControllerState();
            QCOMPARE(run.screen->pollIndex(), (start + tick) % 3);
        }
        QVERIFY(run.touchTarget(1, kRawTouches[0]));
        QCOMPARE(run.screen->touchedController(), 1);
        QCOMPARE(run.screen->pointRecord(0).x, 1000);
        QCOMPARE(run.screen->pointRecord(0).y, 1000);
        for (int tick = 0; tick < 4; ++tick) {
            run.screen->timeoutPollControllerState();
            QCOMPARE(run.screen->pollIndex(), 1);
        }
    }

    void theTouchedControllerIsCalibratedAndAssigned() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QVERIFY(run.touchAllTargets(2));
        // Without verification the last target saves and closes at once.
        QVERIFY(run.screen->isFinished());
        QVERIFY(!run.screen->isVisible());
        const QJsonObject touched = run.controller(2);
        QCOMPARE(packetAfterCheckByte(touched.value("sent").toObject()),
                 QString(kPacketAfterCheckByte));
        QCOMPARE(touched.value("stored").toObject().value("calibration"),
                 touched.value("sent").toObject().value("calibration"));
        QCOMPARE(touched.value("stored").toObject().value("display_name").toString(),
                 QString("DISPLAY1"));
        for (int position = 0; position < 3; ++position) {
            QVERIFY(!run.controller(position).value("calibration_mode").toBool());
        }
        for (const int untouched : {0, 1}) {
            QCOMPARE(run.controller(untouched).value("sent").toObject().value("calibration"),
                     run.controller(untouched).value("stored").toObject().value("calibration"));
        }
    }

    void allControllersStayInCalibrationModeWhileTargetsShow() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        for (int position = 0; position < 3; ++position) {
            QVERIFY(run.controller(position).value("calibration_mode").toBool());
        }
    }

    void everyFingerDownReportResetsTheCountdown() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QCOMPARE(run.screen->countdown(), 10);
        for (int tick = 0; tick < 3; ++tick) {
            run.screen->timeoutProcessor();
        }
        QCOMPARE(run.screen->countdown(), 7);
        QVERIFY(run.press(0, kRawTouches[0]));
        QCOMPARE(run.screen->countdown(), 10);
        run.screen->timeoutProcessor();
        run.screen->timeoutProcessor();
        QVERIFY(run.world.emulator().move(0, 1010, 1010));
        QVERIFY(run.pollUntil([&run] { return run.screen->countdown() == 10; }));
        // With no newer report the finger counts as gone for the countdown.
        run.screen->timeoutProcessor();
        run.screen->timeoutPollControllerState();
        QCOMPARE(run.screen->countdown(), 9);
    }

    void theCountdownStartsAgainWithEveryTarget() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        for (int target = 0; target < 3; ++target) {
            QVERIFY(run.press(0, kRawTouches[target]));
            for (int tick = 0; tick < 4; ++tick) {
                run.screen->timeoutProcessor();
            }
            QCOMPARE(run.screen->countdown(), 6);
            QVERIFY(run.holdAndLift(0));
            QCOMPARE(run.screen->targetIndex(), target + 1);
            QCOMPARE(run.screen->countdown(), 10);
        }
    }

    void theCountdownRunningOutDiscards() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QVERIFY(run.world.emulator().clearLog());
        for (int tick = 0; tick < 9; ++tick) {
            run.screen->timeoutPollControllerState();
            run.screen->timeoutProcessor();
        }
        QVERIFY(!run.screen->isFinished());
        run.screen->timeoutProcessor();
        QVERIFY(run.screen->isFinished());
        QVERIFY(!run.screen->isVisible());
        QVERIFY(run.logHas("IOCTL_RELOAD_SETTINGS"));
    }

    void verificationOffersCancelWithTheSecondsLeftAndAccept() {
        Run run;
        REQUIRE_BUILT(run, 4, true);
        QVERIFY(run.touchAllTargets(0));
        QVERIFY(run.screen->isVerificationStage());
        QCOMPARE(run.screen->targetIndex(), 5);
        auto *cancel = run.screen->findChild<QPushButton *>("cancelButton");
        auto *accept = run.screen->findChild<QPushButton *>("acceptButton");
        QVERIFY(cancel && accept);
        QCOMPARE(cancel->text(), QString("Cancel (90)"));
        QCOMPARE(cancel->geometry(), QRect(8, 800 - 97, 100, 40));
        QCOMPARE(accept->text(), QString("Accept"));
        QCOMPARE(accept->geometry(), QRect(8, 800 - 49, 100, 40));
        run.screen->timeoutProcessor();
        QCOMPARE(cancel->text(), QString("Cancel (89)"));
        // The touched controller alone lets the finger move the pointer again.
        QVERIFY(!run.controller(0).value("calibration_mode").toBool());
        QVERIFY(run.controller(1).value("calibration_mode").toBool());
    }

    void aKeyInVerificationClosesWithoutAccepting() {
        Run run;
        REQUIRE_BUILT(run, 4, true);
        QSignalSpy accepted(run.screen.get(), &calibrationWidget::calibrationAccepted);
        QVERIFY(run.touchAllTargets(0));
        QTest::keyClick(run.screen.get(), Qt::Key_Tab);
        QVERIFY(run.screen->isFinished());
        QCOMPARE(accepted.count(), 0);
        const QJsonObject touched = run.controller(0);
        QCOMPARE(packetAfterCheckByte(touched.value("sent").toObject()),
                 QString(kPacketAfterCheckByte));
        QVERIFY(touched.value("stored").toObject().value("calibration") !=
                touched.value("sent").toObject().value("calibration"));
    }

    void acceptStoresTheCalibrationAndTheDisplay() {
        Run run;
        REQUIRE_BUILT(run, 4, true);
        QSignalSpy accepted(run.screen.get(), &calibrationWidget::calibrationAccepted);
        QVERIFY(run.touchAllTargets(1));
        run.screen->findChild<QPushButton *>("acceptButton")->click();
        QCOMPARE(accepted.count(), 1);
        QVERIFY(run.screen->isFinished());
        const QJsonObject stored = run.controller(1).value("stored").toObject();
        QCOMPARE(packetAfterCheckByte(stored), QString(kPacketAfterCheckByte));
        QCOMPARE(stored.value("display_name").toString(), QString("DISPLAY1"));
    }

    void cancelMakesTheDriverRereadItsCalibration() {
        Run run;
        REQUIRE_BUILT(run, 4, true);
        QVERIFY(run.touchAllTargets(0));
        run.screen->findChild<QPushButton *>("cancelButton")->click();
        QVERIFY(run.screen->isFinished());
        const QJsonObject touched = run.controller(0);
        QCOMPARE(touched.value("sent").toObject().value("calibration"),
                 touched.value("stored").toObject().value("calibration"));
    }

    void theMarkerFollowsThePointerInVerification() {
        Run run;
        REQUIRE_BUILT(run, 4, true);
        QVERIFY(run.touchAllTargets(0));
        calibrationWidget *screen = run.screen.get();
        QTest::mousePress(screen, Qt::LeftButton, {}, QPoint(300, 250));
        QVERIFY(screen->verificationMarker()->isVisible());
        QCOMPARE(screen->verificationMarker()->pos(), QPoint(244, 194));
        QTest::mouseMove(screen, QPoint(400, 300));
        QCOMPARE(screen->verificationMarker()->pos(), QPoint(344, 244));
        QTest::mouseRelease(screen, Qt::LeftButton, {}, QPoint(400, 300));
        QVERIFY(!screen->verificationMarker()->isVisible());
        QVERIFY(!screen->isFinished());
    }

    void aPointerPressBesideTheTargetAbandonsTheRun() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QVERIFY(run.world.emulator().clearLog());
        QTest::mousePress(run.screen.get(), Qt::LeftButton, {}, QPoint(600, 500));
        QVERIFY(run.screen->isFinished());
        QCOMPARE(run.screen->touchedController(), -1);
        QVERIFY(!run.logHas("IOCTL_RELOAD_SETTINGS"));
        QVERIFY(!run.logHas("IOCTL_SAVE_CALIBRATION"));
        QVERIFY(run.logHas("IOCTL_LEAVE_CALIBRATION_MODE"));
    }

    void theTouchSoundIsMutedForTheTargetsAndRestoredThroughTheSettingsWrite() {
        Run run;
        QVERIFY2(run.world.error().empty(), run.world.error().c_str());
        constexpr uint32_t kSystemSoundEvent = 0x40000000;
        run.world.model().selectController(0, false, true);
        QCOMPARE(run.world.model().writeTouchSettings(0, kSystemSoundEvent), 0);
        const QString sounding = touchSettingsWrites(run).last();
        QVERIFY(run.world.emulator().clearLog());
        REQUIRE_BUILT(run, 4, false);
        const QStringList muted = touchSettingsWrites(run);
        QCOMPARE(muted.size(), 1);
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
                traffic << request.mid(6, 3);
            }
        }
        // Restore, the touched controller's settings reload, restore.
        QCOMPARE(traffic, QStringList({"GET", "SET", "GET", "GET", "SET"}));
    }

    void mouseHoldsOnTheTargetSendNothing() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QVERIFY(run.world.emulator().clearLog());
        korvex::calscreen::imageShrinker *target = run.screen->target();
        const QPoint middle(calibrationWidget::targetHalf, calibrationWidget::targetHalf);
        for (int hold = 0; hold < 4; ++hold) {
            QTest::mousePress(target, Qt::LeftButton, {}, middle);
            QVERIFY(target->isShrinking());
            for (int step = 0; step < 60 && !target->isFullyShrunk(); ++step) {
                target->shrinkTimeout();
            }
            QVERIFY(target->isFullyShrunk());
            QTest::mouseRelease(target, Qt::LeftButton, {}, middle);
            QCOMPARE(run.screen->targetIndex(), 0);
            QVERIFY(target->isGrowing());
            run.screen->timeoutPollControllerState();
        }
        QVERIFY(!run.screen->isFinished());
        QVERIFY(!run.logHas("IOCTL_SET_CALIBRATION"));
        QVERIFY(!run.logHas("IOCTL_SAVE_CALIBRATION"));
        // The touches that follow still calibrate, with their own points.
        QVERIFY(run.touchAllTargets(1));
        const QJsonObject stored = run.controller(1).value("stored").toObject();
        QCOMPARE(packetAfterCheckByte(stored), QString(kPacketAfterCheckByte));
    }

    void aCountWithoutPointSetEndsTheScreenUntouched() {
        Run run;
        REQUIRE_BUILT(run, 7, false);
        QVERIFY(!run.screen->isFinished());  // the host still gets to show its window
        QVERIFY(run.world.emulator().clearLog());
        QTRY_VERIFY(run.screen->isFinished());
        QVERIFY(!run.logHas("IOCTL_SET_CALIBRATION"));
        QVERIFY(!run.logHas("IOCTL_RELOAD_SETTINGS"));
    }

    void theWindowCoversItsDisplayAndHandsTheSettingsToTheScreen() {
        ScreenModel world(kThreeControllers);
        QVERIFY2(world.error().empty(), world.error().c_str());
        const korvex::calscreen::CalibrationWindowSettings settings{
            1, 9, 15, korvex::model::CalibrationMode::Alignment, true, true};
        korvex::calscreen::CalibrationWindow window(world.model(), settings);
        QCOMPARE(window.windowTitle(), QStringLiteral("CalWindow"));
        QCOMPARE(window.geometry(), QRect(1000, 0, 1280, 1024));
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(world.model().currentDisplay(), 1);
        const auto *layout = qobject_cast<QGridLayout *>(window.layout());
        QVERIFY(layout != nullptr);
        QCOMPARE(layout->count(), 1);
        QCOMPARE(layout->contentsMargins(), QMargins());
        calibrationWidget *screen = window.screen();
        QCOMPARE(layout->itemAt(0)->widget(), screen);
        QCOMPARE(screen->pointCount(), 9);
        QCOMPARE(screen->inset(), 15);
        QVERIFY(screen->calibrationMode() == korvex::model::CalibrationMode::Alignment);
        QVERIFY(screen->isVerificationEnabled());
        // Closing would delete the window, which lives on the stack here.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
    }
};

QTEST_MAIN(CalibrationWidgetTest)
#include "calibrationwidgettest.moc"
