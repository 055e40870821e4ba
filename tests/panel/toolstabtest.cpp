/*
 * Drives the Tools page against an emulated pair of controllers and checks screen cleaning,
 * controller information, the configuration list and the drawing test. A test builds a ToolsWorld,
 * adjusts settings, model or fake configurations, and only then calls build(), followed by
 * loadSettings() where the page has to show stored values. Results are read from three sides: the
 * widgets, the emulator's record of what reached a controller, and the list of writes kept by the
 * fake configurations. Timer ticks are invoked directly, so a fifteen second countdown takes no
 * real time. The last test uses the drawing widget alone, without a page or controller.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "fakeconfigurations.h"
#include "model/touchsettingsword.h"
#include "pageworld.h"
#include "panel/drawingtestwidget.h"
#include "panel/toolstab.h"

using korvex::panel::drawingTestWidget;
using korvex::panel::toolsTab;
using korvex::test::FakeConfigurations;
using korvex::test::PageWorld;
namespace model = korvex::model;

namespace {

const char *const kTwoControllers = R"({"controllers": [
  {"kind": "usb", "id": 1, "unit": 0},
  {"kind": "usb", "id": 2, "unit": 1}
]})";

// Page world with two controllers and three prepared configurations. The configurations are not
// given to the model here; a test that wants the list shown calls setControllerConfigurations()
// itself.
class ToolsWorld : public PageWorld<toolsTab> {
public:
    explicit ToolsWorld(const char *scenario = kTwoControllers) : PageWorld(scenario) {
        configurations.description = "Operating frequency of the controller";
        // Name, value text and custom text of each entry. Only the middle one has a value text,
        // which lets the list tests tell "20 kHz : fast" from a plain name.
        configurations.entries = {{"10 kHz", "", "custom 10"},
                                  {"20 kHz", "fast", "custom 20"},
                                  {"30 kHz", "", "custom 30"}};
    }

    QPushButton *cleaning() const { return child<QPushButton>("screenCleaningButton"); }
    QComboBox *list() const { return child<QComboBox>("comboBoxConfigurations"); }
    bool calibrationMode(int controller) {
        return emulator().controllerState(controller).value("calibration_mode").toBool();
    }
    // Decodes the sound from the last touch settings word sent to the controller, so it shows what
    // the hardware was told and not what the model holds.
    uint32_t sentSound(int controller) {
        const QJsonObject sent = emulator().controllerState(controller).value("sent").toObject();
        return model::decodeTouchSound(
            static_cast<uint32_t>(sent.value("touch_settings").toInteger()));
    }
    void tick(int times) {
        for (int count = 0; count < times; ++count) {
            // Calls the timeout slot by name, one call for each second of the countdown, instead
            // of waiting for the timer.
            QMetaObject::invokeMethod(page.get(), "screenCleaningTimeout");
        }
    }
    // Switches the driver's sound on for the controller, as a user's earlier OK would have.
    void soundOn(int controller) {
        // writeTouchSettings() takes no controller number, so the target has to be selected first.
        // This leaves that controller current, which callers depend on.
        model().selectController(controller, true, true);
        // kLeaveUnchanged keeps the touch mode as it is, so only the sound differs afterwards.
        model().writeTouchSettings(model::kLeaveUnchanged, model::kTouchSoundSystemEvent);
    }

    FakeConfigurations configurations;
};

// Collects the item texts in list order so that a whole list can be compared at once.
QStringList entries(const QComboBox *list) {
    QStringList texts;
    for (int index = 0; index < list->count(); ++index) {
        texts << list->itemText(index);
    }
    return texts;
}

class ToolsTabTest : public QObject {
    Q_OBJECT

private slots:
    void policyFlagsHideTheirTools() {
        ToolsWorld world;
        QVERIFY(world.ready());
        // The flags are set before build() so that they are already in force when the page is
        // made.
        world.settings().cleaningTool = false;
        world.settings().drawingTestTool = false;
        world.build();
        QVERIFY(world.child<QGroupBox>("groupBox")->isHidden());
        QVERIFY(!world.child<QGroupBox>("groupBox_2")->isHidden());
        QVERIFY(world.child<QGroupBox>("groupBox_3")->isHidden());
        // No configurations were given to the model, so this group is hidden for a reason other
        // than the two flags.
        QVERIFY(world.child<QGroupBox>("groupBox_4")->isHidden());
        QCOMPARE(world.cleaning()->text(), "Screen Cleaning");
    }

    void cleaningCountsDownAndRestoresTouch() {
        ToolsWorld world;
        QVERIFY(world.ready());
        // Sound must be on beforehand; with it already off, the check for restored sound at the
        // end could not tell restoring from doing nothing.
        world.soundOn(0);
        world.build();
        QTest::mouseClick(world.cleaning(), Qt::LeftButton);
        QVERIFY(world.page->isCleaningActive());
        QCOMPARE(world.cleaning()->text(), "Screen Cleaning (15)");
        QVERIFY(world.calibrationMode(0));
        // Cleaning touches only the current controller, so the second one must stay out of
        // calibration mode.
        QVERIFY(!world.calibrationMode(1));
        QCOMPARE(world.sentSound(0), model::kTouchSoundOff);
        // 15 - 8 leaves 7, far enough from both ends to show that the second press really restarts
        // the count.
        world.tick(8);
        QCOMPARE(world.cleaning()->text(), "Screen Cleaning (7)");
        // A second press starts the count again; the sound stays what it was before the first.
        QTest::mouseClick(world.cleaning(), Qt::LeftButton);
        QCOMPARE(world.page->secondsLeft(), 15);
        // Fourteen ticks leave 1, the last value at which cleaning is still active; the next tick
        // ends it and removes the number from the button.
        world.tick(14);
        QVERIFY(world.page->isCleaningActive());
        QCOMPARE(world.cleaning()->text(), "Screen Cleaning (1)");
        world.tick(1);
        QVERIFY(!world.page->isCleaningActive());
        QCOMPARE(world.cleaning()->text(), "Screen Cleaning");
        QVERIFY(!world.calibrationMode(0));
        // The second press happened while the sound was off for cleaning. Had it saved the sound
        // again, off would be restored here instead of the system event.
        QCOMPARE(world.sentSound(0), model::kTouchSoundSystemEvent);
    }

    // Each row ends a running cleaning by a different route, and the same checks on both
    // controllers follow.
    void everyWayOutEndsTheCleaning_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("OK or Apply") << "stop";
        QTest::newRow("page destroyed") << "destroy";
        QTest::newRow("another controller became current") << "switch";
    }
    void everyWayOutEndsTheCleaning() {
        QFETCH(QString, way);
        ToolsWorld world;
        QVERIFY(world.ready());
        world.soundOn(1);
        // Controller 0 comes last because soundOn() leaves its controller current, and the
        // cleaning must start on 0.
        world.soundOn(0);
        world.build();
        QTest::mouseClick(world.cleaning(), Qt::LeftButton);
        QVERIFY(world.calibrationMode(0));
        if (way == "destroy") {
            // The change counter is released before the page it observes. No stop call follows, so
            // the page's own destruction has to restore touch and sound.
            world.changes.reset();
            world.page.reset();
        } else {
            if (way == "switch") {
                // Controller 1 becomes current while 0 is still being cleaned. Stopping must
                // restore the controller the cleaning began on, not the one selected now.
                world.model().selectController(1, false, true);
            }
            world.page->stopScreenCleaning();
            QVERIFY(!world.page->isCleaningActive());
        }
        QVERIFY(!world.calibrationMode(0));
        QVERIFY(!world.calibrationMode(1));
        QCOMPARE(world.sentSound(0), model::kTouchSoundSystemEvent);
        QCOMPARE(world.sentSound(1), model::kTouchSoundSystemEvent);
        // Restoring controller 0 may need it selected for a moment, so this checks that the user's
        // selection of 1 survives.
        QCOMPARE(world.model().currentController(), way == "switch" ? 1 : 0);
    }

    void controllerInformationShowsTheIdentification() {
        ToolsWorld world;
        QVERIFY(world.ready());
        world.model().selectController(0, true, true);
        world.build().loadSettings();
        auto *label = world.child<QLabel>("controllerInfoLabel");
        std::string description;
        uint32_t length = 0;
        world.model().controllerDescription(description, length);
        QCOMPARE(label->text(), QString::fromStdString(description));
        QTest::mouseClick(world.child<QPushButton>("controllerInfoButton"), Qt::LeftButton);
        // The description is fetched again after the click, so the label is compared with what the
        // model reports now and not with the text from loading.
        world.model().controllerDescription(description, length);
        QVERIFY(!description.empty());
        QCOMPARE(label->text(), QString::fromStdString(description));
    }

    // A row holds the custom flag, the stored index (-1 for none), the expected texts and the
    // expected current row. Without custom, names stand alone; with it, value texts are added and
    // a fourth row, index 3, is always the current one.
    void configurationsList_data() {
        QTest::addColumn<int>("custom");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("current");
        const QStringList names = {"10 kHz", "20 kHz", "30 kHz"};
        const QStringList valued = {"10 kHz", "20 kHz : fast", "30 kHz"};
        QTest::newRow("listed, stored 1") << 0 << 1 << names << 1;
        // With nothing stored the first entry is shown, whereas an index beyond the three entries
        // selects no row at all.
        QTest::newRow("listed, none stored") << 0 << -1 << names << 0;
        QTest::newRow("listed, stored outside the list") << 0 << 7 << names << -1;
        QTest::newRow("custom, stored value text empty")
            << 1 << 0 << (valued + QStringList{"Custom"}) << 3;
        // Entry 1 has a value text, so its custom text is appended to the last row. Entry 0 has a
        // custom text too, but an empty value text, and so the row above expects a bare "Custom".
        QTest::newRow("custom, stored with a value text")
            << 1 << 1 << (valued + QStringList{"Custom : custom 20"}) << 3;
        QTest::newRow("custom, none stored") << 1 << -1 << (valued + QStringList{"Custom"}) << 3;
        QTest::newRow("custom, stored outside the list")
            << 1 << 3 << (valued + QStringList{"Custom"}) << 3;
    }
    void configurationsList() {
        QFETCH(int, custom);
        QFETCH(int, stored);
        QFETCH(QStringList, texts);
        QFETCH(int, current);
        ToolsWorld world;
        QVERIFY(world.ready());
        world.configurations.custom = custom;
        world.configurations.storedIndex = stored;
        // The fake is filled in before the model gets its address, and it lives in world, so it
        // stays valid while the page reads it.
        world.model().setControllerConfigurations(&world.configurations);
        world.build().loadSettings();
        auto *box = world.child<QGroupBox>("groupBox_4");
        QVERIFY(box->isVisible());
        QCOMPARE(box->title(), "Frequency");
        QCOMPARE(world.child<QLabel>("labelConfigurationDescription")->text(),
                 "Operating frequency of the controller");
        QCOMPARE(entries(world.list()), texts);
        QCOMPARE(world.list()->currentIndex(), current);
    }

    void configurationsOnlyForTheirControllers() {
        ToolsWorld world;
        QVERIFY(world.ready());
        // First case: the model has no configurations at all. The second has them but marked
        // invalid, and both must hide the group.
        world.build().loadSettings();
        QVERIFY(world.child<QGroupBox>("groupBox_4")->isHidden());
        world.configurations.valid = false;
        world.model().setControllerConfigurations(&world.configurations);
        world.page->loadSettings();
        QVERIFY(world.child<QGroupBox>("groupBox_4")->isHidden());
        world.configurations.valid = true;
        // Visibility is decided again on each load, so the same page can show the group once the
        // configurations become valid.
        world.page->loadSettings();
        QVERIFY(world.child<QGroupBox>("groupBox_4")->isVisible());
    }

    void aChoiceIsWrittenOnlyWhenCommitted() {
        ToolsWorld world;
        QVERIFY(world.ready());
        world.configurations.storedIndex = 0;
        world.model().setControllerConfigurations(&world.configurations);
        world.build().loadSettings();
        QVERIFY(!world.model().hasPendingChanges());
        world.list()->setFocus();
        // A key press counts as a user choice in a combo box and emits activated(), which a plain
        // setCurrentIndex() would not. It moves from the stored entry 0 to 1.
        QTest::keyClick(world.list(), Qt::Key_Down);
        QCOMPARE(world.page->pendingChoice(), 1);
        QCOMPARE(world.changes->count(), 1);
        QVERIFY(world.model().hasPendingChanges());
        // Coming back to the tab keeps showing the choice that Ok or Apply will write.
        world.page->loadSettings();
        QCOMPARE(world.list()->currentIndex(), 1);
        // Cancel ends only a cleaning: the choice is never written.
        world.page->stopScreenCleaning();
        QVERIFY(world.configurations.written.empty());
        // The scripts may change their texts when a configuration is written; the list is
        // filled again after the write.
        world.configurations.entries[1].name = "20 kHz now";
        world.page->commitConfiguration();
        QCOMPARE(world.configurations.written, std::vector<int32_t>{1});
        QCOMPARE(world.page->pendingChoice(), -1);
        QCOMPARE(world.list()->itemText(1), "20 kHz now");
        // The first commit reset the pending choice to -1, so a second one has nothing to write
        // and the count of writes stays at 1.
        world.page->commitConfiguration();
        QCOMPARE(world.configurations.written.size(), size_t{1});
    }

    // The two rows need at least two screens, since the display number indexes
    // QGuiApplication::screens() directly.
    void drawingTestCoversTheCurrentDisplay_data() {
        QTest::addColumn<int>("display");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
    }
    void drawingTestCoversTheCurrentDisplay() {
        QFETCH(int, display);
        ToolsWorld world;
        QVERIFY(world.ready());
        world.model().setCurrentDisplay(display);
        world.build();
        QTest::mouseClick(world.child<QPushButton>("drawingTestButton"), Qt::LeftButton);
        // The dialog is looked up after the click returns, so opening it must not block in a
        // nested event loop although it is modal.
        QDialog *test = world.page->drawingTest();
        QVERIFY(test != nullptr);
        QVERIFY(test->isModal());
        QVERIFY(test->windowFlags() & Qt::FramelessWindowHint);
        const QRect screen = QGuiApplication::screens().at(display)->geometry();
        // The window system may apply geometry late, so the comparison is retried until it holds
        // or times out.
        QTRY_COMPARE(test->geometry(), screen);
        drawingTestWidget *canvas = world.page->drawingCanvas();
        QTRY_COMPARE(canvas->size(), screen.size());
        auto buttons = canvas->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 2);
        // The buttons are told apart by text because the test does not rely on the order in which
        // they were created.
        QPushButton *clear = buttons.at(0)->text() == "Clear" ? buttons.at(0) : buttons.at(1);
        QPushButton *exit = buttons.at(0) == clear ? buttons.at(1) : buttons.at(0);
        // Positions count from the bottom edge: on a screen 1080 high, Clear starts at 983 and
        // ends at 1023, and Exit starts at 1031, leaving a gap of 8.
        QCOMPARE(clear->geometry(), QRect(8, screen.height() - 97, 100, 40));
        QCOMPARE(exit->geometry(), QRect(8, screen.height() - 49, 100, 40));
        QTest::mouseClick(exit, Qt::LeftButton);
        // The pointer may be cleared only after the event loop has run, so the check is retried.
        QTRY_VERIFY(world.page->drawingTest() == nullptr);
    }

    void strokesStayThroughResizingAndClearRemovesThem() {
        drawingTestWidget canvas;
        canvas.resize(600, 300);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        // This pixel lies off the grid lines, so it shows the plain background that clearing must
        // bring back.
        QCOMPARE(canvas.canvas().pixelColor(60, 70), drawingTestWidget::background);
        // A grid line.
        QCOMPARE(canvas.canvas().pixelColor(100, 20), QColor(Qt::white));
        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(20, 150));
        // Built by hand so that the left button is reported as held while no button caused the
        // event, which is what a drag looks like.
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 150),
                         canvas.mapToGlobal(QPointF(300, 150)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&canvas, &move);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(500, 150));
        QVERIFY(!canvas.isDrawing());
        // x = 200 lies on the segment from the press at 20 to the move at 300, and x = 400 on the
        // one from there to the release at 500, so both segments must have been drawn.
        QCOMPARE(canvas.canvas().pixelColor(200, 150), QColor(Qt::black));
        QCOMPARE(canvas.canvas().pixelColor(400, 150), QColor(Qt::black));
        // Three pixels above the line the end marks are visible: green where the stroke began, red
        // where it ended.
        QCOMPARE(canvas.canvas().pixelColor(20, 147), QColor(Qt::green));
        QCOMPARE(canvas.canvas().pixelColor(500, 147), QColor(Qt::red));
        canvas.resize(900, 500);
        QTRY_COMPARE(canvas.canvas().size(), QSize(900, 500));
        QCOMPARE(canvas.canvas().pixelColor(200, 150), QColor(Qt::black));
        // The grid is drawn again over the grown canvas.
        QCOMPARE(canvas.canvas().pixelColor(750, 50), QColor(Qt::white));
        // A smaller widget must not shrink the image, or the stroke beyond x = 200 would be lost.
        canvas.resize(200, 100);
        // The size is expected not to change, so there is no condition to retry on; the short wait
        // lets a resize event arrive first.
        QTest::qWait(20);
        QCOMPARE(canvas.canvas().size(), QSize(900, 500));
        QCOMPARE(canvas.canvas().pixelColor(400, 150), QColor(Qt::black));
        canvas.clearImage();
        QCOMPARE(canvas.canvas().pixelColor(400, 150), drawingTestWidget::background);
    }
};

}  // namespace

QTEST_MAIN(ToolsTabTest)
#include "toolstabtest.moc"
