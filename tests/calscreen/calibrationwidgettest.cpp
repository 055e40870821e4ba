#include <QGridLayout>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "calibrationscreenrun.h"
#include "calscreen/calibrationwidget.h"
#include "calscreen/calibrationwindow.h"
#include "calscreen/imageshrinker.h"
#include "screenmodel.h"

using korvex::calscreen::calibrationWidget;
using korvex::calscreen::imageShrinker;
using korvex::test::kPacketAfterCheckByte;
using korvex::test::kThreeControllers;
using korvex::test::packetAfterCheckByte;
using Run = korvex::test::CalibrationScreenRun;
using korvex::test::ScreenModel;

// The screen over the session: what it paints and shows, and what it hands the session.
class CalibrationWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void signalAndSlotsAreDeclaredInOrder() {
        const QMetaObject &meta = calibrationWidget::staticMetaObject;
        QStringList methods;
        // Starting at methodOffset() leaves out what the base classes declare. The comparison is
        // sensitive to order, so moving a declaration in the widget fails this test.
        for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
            methods << QString::fromLatin1(meta.method(index).methodSignature());
        }
        QCOMPARE(methods, QStringList({"calibrationAccepted()", "processedTarget()",
                                       "timeoutProcessor()", "cancelButtonClicked()",
                                       "exitButtonClicked()", "timeoutPollControllerState()"}));
    }

    void theTargetIsCentredOnItsPositionWithItsLabelTowardsTheCentre_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("labelAlignment");
        // The five-point set is 0x11 0xF1 0xFF 0x1F 0x88.
        QTest::newRow("0x11") << 0 << int(Qt::AlignRight | Qt::AlignBottom);
        QTest::newRow("0xF1") << 1 << int(Qt::AlignLeft | Qt::AlignBottom);
        QTest::newRow("0xFF") << 2 << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("0x1F") << 3 << int(Qt::AlignRight | Qt::AlignTop);
        QTest::newRow("0x88") << 4 << int(Qt::AlignLeft | Qt::AlignBottom);
    }
    void theTargetIsCentredOnItsPositionWithItsLabelTowardsTheCentre() {
        QFETCH(int, index);
        QFETCH(int, labelAlignment);
        Run run("{}");
        REQUIRE_BUILT(run, 5, true);
        const std::optional<QPoint> centre = run.session().targetPosition(index);
        QVERIFY(centre.has_value());
        for (int accepted = 0; accepted < index; ++accepted) {
            run.screen->processedTarget();
        }
        run.screen->grab();  // paints, which places the target
        QVERIFY(run.target()->isVisible());
        QCOMPARE(run.target()->geometry(), QRect(*centre - QPoint(56, 56), QSize(113, 113)));
        QCOMPARE(int(run.target()->labelAlignment()), labelAlignment);
    }

    void theLastTargetWithoutVerificationClosesTheScreen() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QVERIFY(run.touchAllTargets(2));
        QVERIFY(run.session().isFinished());
        QVERIFY(!run.screen->isVisible());
        const QJsonObject stored = run.controller(2).value("stored").toObject();
        QCOMPARE(packetAfterCheckByte(stored), QString(kPacketAfterCheckByte));
    }

    void verificationOffersCancelWithTheSecondsLeftAndAccept() {
        Run run;
        REQUIRE_BUILT(run, 4, true);
        QVERIFY(run.touchAllTargets(0));
        QVERIFY(run.session().isVerificationStage());
        auto *cancel = run.screen->findChild<QPushButton *>("cancelButton");
        auto *accept = run.screen->findChild<QPushButton *>("acceptButton");
        QVERIFY(cancel && accept);
        QCOMPARE(cancel->text(), QString("Cancel (90)"));
        QCOMPARE(cancel->geometry(), QRect(8, 800 - 97, 100, 40));
        QCOMPARE(accept->text(), QString("Accept"));
        QCOMPARE(accept->geometry(), QRect(8, 800 - 49, 100, 40));
        run.screen->timeoutProcessor();
        QCOMPARE(cancel->text(), QString("Cancel (89)"));
    }

    // Accept, Cancel and any key end the verification stage; only Accept says so.
    void verificationEndsClosingTheScreen_data() {
        QTest::addColumn<QString>("button");  // none: a key
        QTest::addColumn<int>("accepts");
        QTest::newRow("accept") << "acceptButton" << 1;
        QTest::newRow("cancel") << "cancelButton" << 0;
        QTest::newRow("key") << "" << 0;
    }
    void verificationEndsClosingTheScreen() {
        QFETCH(QString, button);
        QFETCH(int, accepts);
        Run run;
        REQUIRE_BUILT(run, 4, true);
        QSignalSpy accepted(run.screen.get(), &calibrationWidget::calibrationAccepted);
        QVERIFY(run.touchAllTargets(1));
        if (button.isEmpty()) {
            QTest::keyClick(run.screen.get(), Qt::Key_Tab);
        } else {
            QVERIFY(run.screen->findChild<QPushButton *>(button) != nullptr);
            run.screen->findChild<QPushButton *>(button)->click();
        }
        QVERIFY(run.session().isFinished());
        QVERIFY(!run.screen->isVisible());
        QCOMPARE(accepted.count(), accepts);
    }

    void theMarkerFollowsThePointerInVerification() {
        Run run;
        REQUIRE_BUILT(run, 4, true);
        QVERIFY(run.touchAllTargets(0));
        calibrationWidget *screen = run.screen.get();
        auto *marker = screen->findChild<imageShrinker *>("verificationMarker");
        QTest::mousePress(screen, Qt::LeftButton, {}, QPoint(300, 250));
        QVERIFY(marker->isVisible());
        QCOMPARE(marker->pos(), QPoint(244, 194));
        QTest::mouseMove(screen, QPoint(400, 300));
        QCOMPARE(marker->pos(), QPoint(344, 244));
        QTest::mouseRelease(screen, Qt::LeftButton, {}, QPoint(400, 300));
        QVERIFY(!marker->isVisible());
        QVERIFY(!run.session().isFinished());
    }

    void aPointerPressBesideTheTargetAbandonsTheRun() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QVERIFY(run.world.emulator().clearLog());
        QTest::mousePress(run.screen.get(), Qt::LeftButton, {}, QPoint(600, 500));
        QVERIFY(run.session().isFinished());
        QCOMPARE(run.session().touchedController(), -1);
        QVERIFY(!run.logHas("IOCTL_RELOAD_SETTINGS"));
        QVERIFY(!run.logHas("IOCTL_SAVE_CALIBRATION"));
        QVERIFY(run.logHas("IOCTL_LEAVE_CALIBRATION_MODE"));
    }

    void mouseHoldsOnTheTargetSendNothing() {
        Run run;
        REQUIRE_BUILT(run, 4, false);
        QVERIFY(run.world.emulator().clearLog());
        imageShrinker *target = run.target();
        const QPoint middle(calibrationWidget::targetHalf, calibrationWidget::targetHalf);
        for (int hold = 0; hold < 4; ++hold) {
            QTest::mousePress(target, Qt::LeftButton, {}, middle);
            QVERIFY(target->isShrinking());
            for (int step = 0; step < 60 && !target->isFullyShrunk(); ++step) {
                target->shrinkTimeout();
            }
            QVERIFY(target->isFullyShrunk());
            QTest::mouseRelease(target, Qt::LeftButton, {}, middle);
            QCOMPARE(run.session().targetIndex(), 0);
            QVERIFY(target->isGrowing());
            run.screen->timeoutPollControllerState();
        }
        QVERIFY(!run.session().isFinished());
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
        QVERIFY(!run.session().isFinished());  // the host still gets to show its window
        QVERIFY(run.world.emulator().clearLog());
        QTRY_VERIFY(run.session().isFinished());
        QVERIFY(!run.screen->isVisible());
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
        const korvex::calscreen::CalibrationSession &session = screen->session();
        QCOMPARE(session.pointCount(), 9);
        QCOMPARE(session.inset(), 15);
        QVERIFY(session.calibrationMode() == korvex::model::CalibrationMode::Alignment);
        QVERIFY(session.isVerificationEnabled());
        // Closing would delete the window, which lives on the stack here.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
    }
};

// Creates the application object the widgets need and runs each private slot as a test, except
// that a slot ending in _data supplies the rows for its namesake.
QTEST_MAIN(CalibrationWidgetTest)
#include "calibrationwidgettest.moc"
