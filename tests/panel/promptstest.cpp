/*
 * Runs the panel's prompts and checks their texts, the signals they send and, for the controller
 * prompt, the calibration mode and display assignment held by the emulator. The tests call the
 * timeout methods directly, so each poll or countdown step happens at a known point without
 * waiting for a timer. Where the state after a prompt has gone matters, the prompt is held by a
 * pointer and destroyed before those checks.
 */
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "model/qwdriverinterface.h"
#include "panel/modifiedfrequency.h"
#include "panel/multiplecontrollerdialog.h"
#include "panel/selectcontroller.h"
#include "panelworld.h"
#include "screenmodel.h"

using korvex::panel::ModifiedFrequency;
using korvex::panel::SelectController;
using korvex::test::ScreenModel;

namespace {

// Controller 1 starts unassigned, so an assignment shows up in its text. The raw string keeps the
// backslashes for JSON, which halves them: four become two and two become one.
const char *const kTwoControllers = R"({"controllers": [
  {"kind": "usb", "id": 1, "unit": 0, "display_text": "\\\\.\\DISPLAY1"},
  {"kind": "usb", "id": 2, "unit": 1, "display_text": "Unassigned"}
]})";

// Asks the emulator and not the model, so it shows what reached the device.
bool inCalibrationMode(ScreenModel &world, int controller) {
    return world.emulator().controllerState(controller).value("calibration_mode").toBool();
}

// One poll of each controller, in the prompt's order.
void pollAll(SelectController &prompt, int controllers) {
    for (int tick = 0; tick < controllers; ++tick) {
        prompt.timeoutPollControllerState();
    }
}

}  // namespace

class PromptsTest : public QObject {
    Q_OBJECT

private slots:
    void selectControllerAsksForTheDisplaysNumber() {
        ScreenModel world(kTwoControllers);
        REQUIRE_WORLD(world);
        SelectController prompt(nullptr, &world.model(), 1);
        QCOMPARE(prompt.objectName(), QStringLiteral("SelectController"));
        // Displays are numbered from 0 in the constructor and from 1 in the text, so 1 reads as
        // display 2.
        QCOMPARE(prompt.findChild<QLabel *>("label")->text(),
                 QStringLiteral("Please touch the sensor you which to assign to display 2."));
        QVERIFY(inCalibrationMode(world, 0));
        QVERIFY(inCalibrationMode(world, 1));
    }

    // A short tap's reports count towards the next lift-off, whichever controller makes it.
    void liftOffCountsAfterFourReportsFromAnyController() {
        ScreenModel world(kTwoControllers);
        REQUIRE_WORLD(world);
        // Starting on controller 0 makes the final check for controller 1 show a real change.
        world.model().selectController(0, false, true);
        auto prompt = std::make_unique<SelectController>(nullptr, &world.model(), 1);

        QVERIFY(world.emulator().press(0, 1000, 1000));
        pollAll(*prompt, 2);
        QVERIFY(world.emulator().release(0));
        pollAll(*prompt, 2);
        QCOMPARE(prompt->validReports(), 2);
        QVERIFY2(prompt->isCancelled(), "two reports are not a touch");

        // The count carries over from the first tap: this press and the move bring it from 2 to 4,
        // still without a lift-off.
        QVERIFY(world.emulator().press(0, 1200, 1000));
        pollAll(*prompt, 2);
        QVERIFY(world.emulator().move(0, 1300, 1000));
        pollAll(*prompt, 2);
        QCOMPARE(prompt->validReports(), 4);

        // Controller 1 makes the lift-off and is the one chosen, although the four reports counted
        // so far came from controller 0.
        QVERIFY(world.emulator().touch(1, 2000, 2000));
        pollAll(*prompt, 2);
        QVERIFY(!prompt->isCancelled());
        QCOMPARE(prompt->pollIndex(), 1);
        QVERIFY(world.emulator()
                    .controllerState(1)
                    .value("display_text")
                    .toString()
                    .contains("DISPLAY2"));

        prompt.reset();
        QVERIFY(!inCalibrationMode(world, 0));
        QVERIFY(!inCalibrationMode(world, 1));
        QCOMPARE(world.model().currentController(), 1);
    }

    void cancelSelectsTheInitialControllerAgain() {
        ScreenModel world(kTwoControllers);
        REQUIRE_WORLD(world);
        world.model().selectController(1, false, true);
        auto prompt = std::make_unique<SelectController>(nullptr, &world.model(), 0);
        // Three polls of two controllers stop partway through a second round, so cancelling has to
        // restore the selection from the middle of polling.
        pollAll(*prompt, 3);
        QTest::mouseClick(prompt->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
        QVERIFY(prompt->isCancelled());
        prompt.reset();
        QCOMPARE(world.model().currentController(), 1);
        QVERIFY(!inCalibrationMode(world, 0));
        // Cancelling must not assign the display either.
        QCOMPARE(world.emulator().controllerState(1).value("display_text").toString(),
                 QStringLiteral("Unassigned"));
    }

    void revertCountsDownAndRevertsAtZero() {
        ModifiedFrequency prompt(nullptr, 5);
        QSignalSpy reverted(&prompt, &ModifiedFrequency::revertToCurrentConfiguration);
        auto *revert = prompt.findChild<QPushButton *>("pushButtonRevert");
        QCOMPARE(revert->text(), QStringLiteral("Revert (Selecting in 5 seconds)"));
        prompt.show();
        for (int seconds = 4; seconds >= 1; --seconds) {
            prompt.timeout();
            QCOMPARE(revert->text(),
                     QStringLiteral("Revert (Selecting in %1 seconds)").arg(seconds));
            QCOMPARE(reverted.count(), 0);
        }
        // The loop made four steps, from 5 down to 1. This fifth one reaches zero, which must send
        // the signal once and close the prompt.
        prompt.timeout();
        QCOMPARE(reverted.count(), 1);
        QVERIFY(!prompt.isVisible());
    }

    void revertFromZeroNeverRevertsByItself() {
        ModifiedFrequency prompt(nullptr, 0);
        QSignalSpy reverted(&prompt, &ModifiedFrequency::revertToCurrentConfiguration);
        // Five steps would be enough to revert with the timeout of 5 used above; starting from
        // zero they must send nothing.
        for (int tick = 0; tick < 5; ++tick) {
            prompt.timeout();
        }
        QCOMPARE(reverted.count(), 0);
    }

    // Each row names a button and the number of revert signals that clicking it must send.
    void buttonsRevertOrKeep_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("reverts");
        QTest::newRow("revert") << "pushButtonRevert" << 1;
        QTest::newRow("keep") << "pushButtonKeep" << 0;
    }
    void buttonsRevertOrKeep() {
        QFETCH(QString, button);
        QFETCH(int, reverts);
        ModifiedFrequency prompt(nullptr, 5);
        QSignalSpy reverted(&prompt, &ModifiedFrequency::revertToCurrentConfiguration);
        // The prompt has to be visible first, or the later visibility check would pass even if the
        // click closed nothing.
        prompt.show();
        QTest::mouseClick(prompt.findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(reverted.count(), reverts);
        QVERIFY(!prompt.isVisible());
        // A step that arrives after the prompt has closed must neither revert a second time nor
        // undo a choice to keep.
        prompt.timeout();
        QCOMPARE(reverted.count(), reverts);
    }

    void multipleControllerPromptClosesOnTheFirstPress() {
        korvex::panel::multipleControllerDialog prompt(nullptr);
        prompt.resize(400, 300);
        prompt.show();
        // There is no release, so the press alone has to close the prompt, even 10 pixels from its
        // bottom right corner.
        QTest::mousePress(&prompt, Qt::LeftButton, Qt::NoModifier, QPoint(390, 290));
        QVERIFY(!prompt.isVisible());
    }
};

// The prompts are widgets and need the application object that this macro creates. The include
// after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(PromptsTest)
#include "promptstest.moc"
