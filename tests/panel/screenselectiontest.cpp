/*
 * Drives the display picture and the tab around it over an emulated desktop, and checks which
 * display and controller end up current in the model. Input comes as synthetic mouse and key
 * events or as direct calls to processDisplaySet; results are read from signal spies, the model
 * and the widgets. Selecting a display can open a modal prompt that holds the call until it
 * closes, so a test that expects one starts a timer first and lets it answer or observe the
 * prompt. Each test builds its own world, so no state carries over from one to the next.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <memory>

#include "calscreen/calibrationwidget.h"
#include "fakeconfigurations.h"
#include "model/qwdriverinterface.h"
#include "panel/modifiedfrequency.h"
#include "panel/multiplecontrollerdialog.h"
#include "panel/screenselectiontab.h"
#include "panel/screenselectionwidget.h"
#include "panel/selectcontroller.h"
#include "panelworld.h"
#include "screenmodel.h"

using korvex::panel::ScreenSelectionTab;
using korvex::panel::ScreenSelectionWidget;
using korvex::test::FakeConfigurations;
using korvex::test::ScreenModel;

namespace {

// The desktop (threescreens.json): DISPLAY3 at 0,0 1000x800 (primary), DISPLAY5 at -1280,-200
// 1280x1024 with two controllers, DISPLAY9 at 1000,0 800x600 without one.
const char *const kScenario = R"({"controllers": [
  {"kind": "usb", "id": 1, "unit": 0, "display_text": "\\\\.\\DISPLAY3"},
  {"kind": "usb", "id": 2, "unit": 1, "display_text": "\\\\.\\DISPLAY5"},
  {"kind": "usb", "id": 3, "unit": 2, "display_text": "\\\\.\\DISPLAY5"}
]})";

// These are positions in the picture's monitors() list, which the model also uses for the current
// display; they are not the numbers in the display names. DISPLAY5 is 1 although it lies furthest
// left.
constexpr int kDisplay3 = 0;
constexpr int kDisplay5 = 1;
constexpr int kDisplay9 = 2;

// Runs the action on the next modal window of that kind that opens, once it shows.
template <typename Window = QWidget, typename Action>
void onNextModal(Action action) {
    // The timer fires from whichever event loop is running, including that of a modal dialog, so
    // it works while the call that opened the prompt has not returned. It has to be started before
    // that call. It polls until a matching window appears, so use it only where one is sure to
    // open, and keep the locals the action captures by reference alive until then.
    auto *watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, watch, [watch, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (qobject_cast<Window *>(modal) != nullptr && modal->isVisible()) {
            watch->deleteLater();
            // deleteLater takes effect only back in the event loop, so the timer is stopped as
            // well: an action that runs events itself would otherwise let it fire again and run
            // the action twice.
            watch->stop();
            action(modal);
        }
    });
    watch->start(20);
}

void pressKey(QWidget *widget, Qt::Key key, bool &accepted) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar('0' + (key - Qt::Key_0))));
    QCoreApplication::sendEvent(widget, &event);
    // A key event starts out accepted, so false means the widget ignored it and left it to its
    // parent. sendEvent delivers before it returns, so the answer is final here.
    accepted = event.isAccepted();
}

}  // namespace

class ScreenSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void pictureKeepsEachDisplaysPlaceWithNegativeCoordinates() {
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        ScreenSelectionWidget picture(nullptr, &world.model());
        picture.resize(450, 250);
        picture.show();
        const auto &monitors = picture.monitors();
        QCOMPARE(static_cast<int>(monitors.size()), 3);
        QCOMPARE(monitors[kDisplay3].number, 3);
        QCOMPARE(monitors[kDisplay9].number, 9);
        // The display furthest up and left starts 30 pixels in, whatever its coordinates.
        QCOMPARE(monitors[kDisplay5].widgetRectangle.topLeft(), QPoint(30, 30));
        // The desktop spans 3080 by 1024 pixels, from (-1280, -200) to (1800, 824). DISPLAY3 lies
        // 1280 right of DISPLAY5 and 200 below it, which becomes 166 and 39 picture pixels after
        // the margin of 30. Each axis thus has its own scale, about 0.13 across and 0.195 down. A
        // QRect made from two points includes both, so this one is 119 by 146.
        QCOMPARE(monitors[kDisplay3].widgetRectangle, QRect(QPoint(196, 69), QPoint(314, 214)));
        QCOMPARE(picture.sizeHint(), QSize(400, 200));
        QCOMPARE(picture.toolTip(), QStringLiteral("Double-click display to associate controller"));
    }

    void countdownFiresOnceAtZero() {
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        ScreenSelectionWidget picture(nullptr, &world.model());
        QSignalSpy fired(&picture, &ScreenSelectionWidget::autoCalTimeoutSignal);
        QCOMPARE(picture.countdownText(), QStringLiteral("Auto Cal: 10"));
        QVERIFY(picture.isAutoCalibrationRunning());
        // The ticks are called by hand, so the test need not wait ten seconds: nine take the start
        // value of 10 down to 1, and one more reaches 0.
        for (int tick = 0; tick < 9; ++tick) {
            picture.autoCalQTimerTimeout();
        }
        QCOMPARE(picture.countdownText(), QStringLiteral("Auto Cal: 1"));
        QCOMPARE(fired.count(), 0);
        picture.autoCalQTimerTimeout();
        QCOMPARE(fired.count(), 1);
        QVERIFY(!picture.isAutoCalibrationRunning());
    }

    void countdownFromZeroNeverFires() {
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        world.model().globalSettings()->calibrationTimeIn = 0;
        ScreenSelectionWidget picture(nullptr, &world.model());
        QSignalSpy fired(&picture, &ScreenSelectionWidget::autoCalTimeoutSignal);
        // A tick takes one off before zero is looked for, so a start of 0 goes straight to -1,
        // then -2 and -3, and the signal stays silent. The countdown still reports itself as
        // running.
        for (int tick = 0; tick < 3; ++tick) {
            picture.autoCalQTimerTimeout();
        }
        QCOMPARE(picture.countdownText(), QStringLiteral("Auto Cal: -3"));
        QCOMPARE(fired.count(), 0);
        QVERIFY(picture.isAutoCalibrationRunning());
    }

    void releaseSelectsTheDisplayAfterADelayAndStopsTheCountdown() {
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        ScreenSelectionWidget picture(nullptr, &world.model());
        picture.resize(450, 250);
        picture.show();
        QSignalSpy selected(&picture, &ScreenSelectionWidget::displaySet);

        // The displays start 30 pixels in, so (5, 5) hits none of them. The 250 ms wait is longer
        // than the 150 ms a selection takes, so a wrongly started one would have shown up.
        QTest::mouseRelease(&picture, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::qWait(250);
        QCOMPARE(selected.count(), 0);
        QVERIFY2(picture.isAutoCalibrationRunning(),
                 "a release outside every display does nothing");

        const QPoint centre = picture.monitors()[kDisplay9].widgetRectangle.center();
        QElapsedTimer sinceRelease;
        qint64 selectedAfter = -1;
        connect(&picture, &ScreenSelectionWidget::displaySet, &picture,
                [&] { selectedAfter = sinceRelease.elapsed(); });
        sinceRelease.start();
        QTest::mouseRelease(&picture, Qt::LeftButton, Qt::NoModifier, centre);
        // The countdown stops at the release itself, not with the selection 150 ms later;
        // otherwise it could run out in between and calibrate the display that is still current.
        QVERIFY(!picture.isAutoCalibrationRunning());
        QCOMPARE(selected.count(), 0);
        QTRY_COMPARE(selected.count(), 1);
        // Never before the 150 ms; the upper bound only leaves room for a busy machine.
        QVERIFY2(selectedAfter >= 150, qPrintable(QString::number(selectedAfter)));
        QVERIFY2(selectedAfter < 1000, qPrintable(QString::number(selectedAfter)));
        QCOMPARE(selected.front().front().toInt(), kDisplay9);
        QCOMPARE(picture.selected(), kDisplay9);
        QCOMPARE(world.model().currentDisplay(), kDisplay9);
    }

    // Keys select by the display's number; 9 is not a selection key; every key goes on to
    // the dialog.
    void digitKeysSelectByNumber() {
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        ScreenSelectionTab page(nullptr, &world.model(), nullptr);
        QSignalSpy with(&page, &ScreenSelectionTab::displayWithControllersSelected);
        QSignalSpy without(&page, &ScreenSelectionTab::displayWithoutControllersSelected);
        bool accepted = true;

        // DISPLAY9 does exist here, so it is the digit that is refused, not a missing display.
        // Nothing is selected, and so the countdown goes on.
        pressKey(&page, Qt::Key_9, accepted);
        QVERIFY(!accepted);
        QCOMPARE(without.count() + with.count(), 0);
        QVERIFY(page.picture()->isAutoCalibrationRunning());

        // No display has the number 1, although there is one at index 1: the digit must not be
        // taken as an index.
        pressKey(&page, Qt::Key_1, accepted);
        QCOMPARE(without.count() + with.count(), 0);

        world.model().setCurrentDisplay(kDisplay9);
        pressKey(&page, Qt::Key_3, accepted);
        QVERIFY(!accepted);
        QCOMPARE(with.count(), 1);
        QCOMPARE(world.model().currentDisplay(), kDisplay3);
        QCOMPARE(world.model().currentController(), 0);
        QVERIFY(!page.picture()->isAutoCalibrationRunning());
        QVERIFY(page.findChild<QLabel *>("selectionInformationLabel")
                    ->text()
                    .endsWith("Coordinates: (0, 0) - (1000, 800)\nPrimary Monitor"));
    }

    void displayWithoutControllersLocks() {
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        ScreenSelectionTab page(nullptr, &world.model(), nullptr);
        QSignalSpy without(&page, &ScreenSelectionTab::displayWithoutControllersSelected);
        page.processDisplaySet(kDisplay9);
        QCOMPARE(without.count(), 1);
        QCOMPARE(
            page.findChild<QLabel *>("selectionInformationLabel")->text(),
            QStringLiteral("Instructions:\n1. Select the monitor to calibrate\n(use the number "
                           "keys or the mouse)\n2. Switch to \"Calibration\" Tab\n3. Click "
                           "calibration target\nMonitor: DISPLAY9\n"
                           "----------------------\nCoordinates: (1000, 0) - (1800, 600)\n"));
        page.processDisplaySet(7);
        QCOMPARE(without.count(), 1);
    }

    // The full-screen prompt covers the display; the controller touched on it becomes current.
    void displayWithTwoControllersAsksForATouch() {
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        ScreenSelectionTab page(nullptr, &world.model(), nullptr);
        QSignalSpy with(&page, &ScreenSelectionTab::displayWithControllersSelected);
        QRect promptGeometry;
        bool wasPrompt = false;
        // The action only copies what it sees into locals, and the checks follow after the call.
        // QVERIFY and QCOMPARE return from the function they stand in, so a failure inside the
        // lambda would not end the test.
        onNextModal([&](QWidget *modal) {
            wasPrompt = qobject_cast<korvex::panel::multipleControllerDialog *>(modal) != nullptr;
            promptGeometry = modal->geometry();
            // The touch on the third controller's screen arrives, then the press it makes.
            world.emulator().touch(2, 2000, 2000, 30);
            QTest::mousePress(modal, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        });
        page.processDisplaySet(kDisplay5);
        QVERIFY(wasPrompt);
        QCOMPARE(promptGeometry, QRect(-1280, -200, 1280, 1024));
        // Index 2 is id 3, the second controller of DISPLAY5. Without the touch the display's
        // first controller, index 1, would be current.
        QCOMPARE(world.model().currentController(), 2);
        QCOMPARE(with.count(), 1);
    }

    // Closed by a click or Escape while no controller reports activity, the prompt makes the
    // display's own first controller current, not the first controller of the desktop.
    void promptClosedWithoutATouchTakesTheDisplaysFirstController_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("click") << false;
        QTest::newRow("Escape") << true;
    }
    void promptClosedWithoutATouchTakesTheDisplaysFirstController() {
        QFETCH(bool, byEscape);
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        ScreenSelectionTab page(nullptr, &world.model(), nullptr);
        QSignalSpy with(&page, &ScreenSelectionTab::displayWithControllersSelected);
        onNextModal([byEscape](QWidget *modal) {
            if (byEscape) {
                QTest::keyClick(modal, Qt::Key_Escape);
            } else {
                QTest::mousePress(modal, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
            }
        });
        page.processDisplaySet(kDisplay5);
        // Index 1 is id 2, the first controller on DISPLAY5; index 0 is the one on DISPLAY3.
        QCOMPARE(world.model().currentController(), 1);
        QCOMPARE(with.count(), 1);
    }

    // Selecting a display with several controllers covers it with a full-screen prompt; that
    // waits out the double-click time, so a slow double click still reaches the picture and asks
    // for the assignment by touch, and a single click still brings the prompt.
    void selectionOfADisplayWithSeveralControllersWaitsForADoubleClick_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("single click") << false;
        QTest::newRow("slow double click") << true;
    }
    void selectionOfADisplayWithSeveralControllersWaitsForADoubleClick() {
        QFETCH(bool, doubleClick);
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        ScreenSelectionTab page(nullptr, &world.model(), nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        ScreenSelectionWidget *picture = page.picture();
        const QPoint onDisplay5 = picture->monitors()[kDisplay5].widgetRectangle.center();
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();

        // Each prompt that opens is noted, with when, and closed without a touch.
        QStringList prompts;
        qint64 firstPromptAfter = -1;
        QElapsedTimer sinceRelease;
        // Unlike the timer of onNextModal, this one keeps running after the first prompt, so a
        // second prompt would join the list and fail the comparison.
        QTimer watch;
        connect(&watch, &QTimer::timeout, &watch, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) {
                return;
            }
            if (prompts.isEmpty()) {
                firstPromptAfter = sinceRelease.elapsed();
            }
            if (auto *assignment = qobject_cast<korvex::panel::SelectController *>(modal)) {
                prompts << QStringLiteral("assignment");
                QTest::mouseClick(assignment->findChild<QPushButton *>("pushButton"),
                                  Qt::LeftButton);
            } else {
                prompts << QStringLiteral("several controllers");
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        watch.start(10);

        QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, onDisplay5);
        sinceRelease.start();
        QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, onDisplay5);
        // With an interval of 400 ms the second click comes after 300 ms: past the 150 ms, yet
        // still within the double-click time. This works only for intervals above 250 ms.
        if (doubleClick) {
            // The second click comes well after the 150 ms of a plain selection.
            QTest::qWait(interval - 100);
            QTest::mouseDClick(picture, Qt::LeftButton, Qt::NoModifier, onDisplay5);
        }
        // The wait covers a full interval after the last click and 300 ms more, so a prompt that
        // was merely put off would still open and be noted. It also runs the event loop that the
        // timers need.
        QTest::qWait(interval + 300);
        watch.stop();

        QCOMPARE(prompts,
                 doubleClick ? QStringList{"assignment"} : QStringList{"several controllers"});
        if (!doubleClick) {
            QVERIFY2(firstPromptAfter >= interval, qPrintable(QString::number(firstPromptAfter)));
        }
    }

    // The information runs a line longer than the sample text; the picture stays put.
    void firstSelectionLeavesThePictureInPlace() {
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        ScreenSelectionTab page(nullptr, &world.model(), nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QRect before = page.picture()->geometry();
        page.processDisplaySet(kDisplay3);
        // A new label text only requests a layout, which is done in the event loop. Without this
        // call the old geometry would be compared and the test would pass whatever the text did.
        QCoreApplication::processEvents();
        QCOMPARE(page.picture()->geometry(), before);
    }

    // Without input the countdown starts a calibration of the current display by itself.
    void countdownStartsACalibrationOfTheCurrentDisplay() {
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        // From 1 a single tick is enough. A start of 10 would outlast the five seconds that
        // QTRY_VERIFY waits by default.
        world.model().globalSettings()->calibrationTimeIn = 1;
        world.model().setCurrentDisplay(kDisplay9);
        ScreenSelectionTab page(nullptr, &world.model(), nullptr);
        page.show();
        korvex::calscreen::calibrationWidget *screen = nullptr;
        QTRY_VERIFY((screen = page.findChild<korvex::calscreen::calibrationWidget *>()) != nullptr);
        QWidget *window = screen->window();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("CalWindow"));
        QCOMPARE(window->geometry(), QRect(1000, 0, 800, 600));
        QCOMPARE(screen->session().pointCount(), 4);
        QVERIFY(screen->session().isVerificationEnabled());
        QVERIFY(!page.picture()->isAutoCalibrationRunning());
        window->close();
    }

    void modifiedConfigurationIsRevertedAfterTheCountdown() {
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        FakeConfigurations configurations;
        configurations.custom = 1;
        configurations.storedIndex = 3;
        configurations.timeout = 1;
        world.model().setControllerConfigurations(&configurations);
        ScreenSelectionTab page(nullptr, &world.model(), nullptr);
        QString promptText;
        QPoint promptCentre;
        // The action presses nothing: the prompt's own countdown of one second runs out and takes
        // Revert, which writes the stored index 3. The text is read as soon as the prompt shows,
        // while it still says 1.
        onNextModal([&](QWidget *modal) {
            promptText = modal->findChild<QPushButton *>("pushButtonRevert")->text();
            promptCentre = modal->frameGeometry().center();
        });
        // As at start-up, no panel is shown: the prompt still sits in the middle of the display
        // it concerns.
        page.processDisplaySet(kDisplay3);
        QCOMPARE(promptText, QStringLiteral("Revert (Selecting in 1 seconds)"));
        QVERIFY2((promptCentre - QPoint(500, 400)).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(promptCentre.x()).arg(promptCentre.y())));
        QCOMPARE(configurations.written, std::vector<int32_t>({3}));
        QVERIFY2(page.picture()->isAutoCalibrationRunning(),
                 "the prompt only pauses the countdown");
    }

    void keepLeavesTheConfigurationAlone_data() {
        QTest::addColumn<int32_t>("custom");
        QTest::addColumn<int32_t>("storedIndex");
        QTest::addColumn<bool>("prompted");
        // A prompt needs both a custom configuration and a stored index to go back to. The second
        // and third rows each take one of these away, with -1 for no index.
        QTest::newRow("custom, kept") << 1 << 2 << true;
        QTest::newRow("not custom") << 0 << 2 << false;
        QTest::newRow("no stored index") << 1 << -1 << false;
    }
    void keepLeavesTheConfigurationAlone() {
        QFETCH(int32_t, custom);
        QFETCH(int32_t, storedIndex);
        QFETCH(bool, prompted);
        ScreenModel world(kScenario);
        REQUIRE_WORLD(world);
        FakeConfigurations configurations;
        configurations.custom = custom;
        configurations.storedIndex = storedIndex;
        world.model().setControllerConfigurations(&configurations);
        ScreenSelectionTab page(nullptr, &world.model(), nullptr);
        bool promptShown = false;
        // onNextModal does not fit here: in two of the rows no prompt opens, and its timer would
        // poll on into the next test. This timer belongs to the page and is stopped right after
        // the call.
        auto *watch = new QTimer(&page);
        connect(watch, &QTimer::timeout, watch, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                promptShown = true;
                QTest::mouseClick(modal->findChild<QPushButton *>("pushButtonKeep"),
                                  Qt::LeftButton);
            }
        });
        watch->start(20);
        // DISPLAY3 has a single controller, so no touch prompt can be mistaken for the
        // configuration prompt.
        page.processDisplaySet(kDisplay3);
        watch->stop();
        QCOMPARE(promptShown, prompted);
        QVERIFY(configurations.written.empty());
    }
};

// Creates the QApplication that widgets need and runs the private slots as tests. The moc include
// below is needed because a Q_OBJECT class defined in a .cpp file gets its generated code compiled
// in there.
QTEST_MAIN(ScreenSelectionTest)
#include "screenselectiontest.moc"
