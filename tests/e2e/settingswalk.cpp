// The control panel's settings pages driven through the X server: a real TabDialog over the
// real device model and the controller emulator, on a virtual X server with two monitors, with
// every click and drag sent as pointer input by xdotool. Checks what the emulated driver holds
// after Apply, OK or Cancel, that the test screens open on the second display, and that a
// screen cleaning gives touch back; leaves screenshots of every page when asked.
//
//   e2e-settings-walk ok|cancel|basic [--shots DIR]
//
// ok: change everything, Apply, check the sent values, OK, check the stored values.
// cancel: change everything, Apply, Cancel, check that the driver went back.
// basic: the basic view's pages (screenshots), then Cancel.
// Needs DISPLAY, KORVEX_EMU and a running emulator whose scenario ties a controller to each of
// two displays (tests/e2e/assigneddisplays.json; scripts/demo --auto runs it on the demo's).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "model/touchsettingsword.h"
#include "panel/clicksettingstab.h"
#include "panel/controlpanel.h"
#include "panel/drawingtestwidget.h"
#include "panel/edgeaccelerationtab.h"
#include "panel/edgeaccelerationwidget.h"
#include "panel/edgeaccerationtestdialog.h"
#include "panel/screenselectiontab.h"
#include "panel/tabdialog.h"
#include "panel/toolstab.h"
#include "panel/touchsettings.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/system/displays.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"

namespace {

using korvex::panel::TabDialog;
namespace model = korvex::model;
namespace panel = korvex::panel;

// The controller of the second display, as the model and the scenario count (the scenarios
// list serial controllers first, as the model does); known once that display is selected.
int secondController = -1;
// One index serves both Qt's screen list and the model's display records, so the two must list the
// displays in the same order.
constexpr int kSecondDisplay = 1;

// Ends the process at once with status 1, without unwinding main's locals. Being noreturn, it also
// lets functions that return a value end in a call to it.
[[noreturn]] void fail(const QString &what) {
    std::fprintf(stderr, "FAILED: %s\n", qPrintable(what));
    std::exit(1);
}

// The message is built before the test is made, so whatever goes into it must be valid when the
// check holds too.
void check(bool holds, const QString &what) {
    if (!holds) {
        fail(what);
    }
}

// Flushed line by line, so progress shows during long steps even when the output goes to a pipe.
void ok(const char *what) {
    std::printf("ok: %s\n", what);
    std::fflush(stdout);
}

// Lets the program handle the X events the last input made.
void settle(int ms = 200) {
    // Runs the event loop rather than sleeping, so the program's own timers, such as the one
    // answering controller prompts, fire here too.
    QTest::qWait(ms);
}

// This process handles no events while xdotool runs; the settle afterwards is when the widgets see
// the input. Callers can therefore check the result as soon as this returns.
void xdotool(const QStringList &arguments) {
    check(QProcess::execute("xdotool", arguments) == 0, "xdotool " + arguments.join(' '));
    settle();
}

// Qt's global coordinates go to X unchanged, which fits as long as the displays run at a scale
// factor of 1.
QStringList at(QPoint point) {
    return {"mousemove", QString::number(point.x()), QString::number(point.y())};
}

QPoint centreOf(const QWidget *widget) {
    return widget->mapToGlobal(widget->rect().center());
}

// Move and click go in one xdotool call, so the pointer is in place before the button goes down
// and one settle covers both.
void clickAt(QPoint point) {
    xdotool(at(point) + QStringList{"click", "1"});
}

// The click goes to a point on the screen and not to the widget itself, so a hidden widget would
// let it land on whatever lies there.
void click(const QWidget *widget) {
    check(widget != nullptr && widget->isVisible() && widget->isEnabled(),
          "a visible, enabled widget to click");
    // A check box or radio button takes clicks on its indicator and text only, which sit at
    // its left; the widget itself may be as wide as its layout.
    if (qobject_cast<const QCheckBox *>(widget) != nullptr ||
        qobject_cast<const QRadioButton *>(widget) != nullptr) {
        clickAt(widget->mapToGlobal(QPoint(8, widget->height() / 2)));
        return;
    }
    clickAt(centreOf(widget));
}

// Presses at one point, moves in steps to another, releases there.
void dragFromTo(QPoint from, QPoint to) {
    xdotool(at(from) + QStringList{"mousedown", "1"});
    // Each move is a call of its own, so the widget sees intermediate positions as in a real drag.
    // From (300, 300) to (900, 420) the first step lands on (400, 320) and the sixth exactly on
    // the end. With the press and release that makes eight calls, at least 1.6 s.
    constexpr int steps = 6;
    for (int step = 1; step <= steps; ++step) {
        xdotool(at(from + (to - from) * step / steps));
    }
    xdotool({"mouseup", "1"});
}

// Asks the emulator program for its state as JSON, so the checks see what reached the driver and
// not what the panel believes. A position outside the list gives an empty object, whose values
// then read as 0 or false instead of failing here.
QJsonObject controllerState(int position) {
    QProcess emulator;
    emulator.start(qEnvironmentVariable("KORVEX_EMU"), {"state"});
    check(emulator.waitForFinished(5000) && emulator.exitCode() == 0,
          "korvex-emu state: " + emulator.errorString() + " " +
              QString::fromLocal8Bit(emulator.readAllStandardError()));
    const QJsonObject state = QJsonDocument::fromJson(emulator.readAllStandardOutput()).object();
    return state.value("controllers").toArray().at(position).toObject();
}

// The argument is "sent" for the values in effect or "stored" for the saved ones. It depends on
// secondController, so main must have selected the display first.
QJsonObject driverValues(const char *which) {
    return controllerState(secondController).value(which).toObject();
}

// Read as a 64-bit integer and then narrowed: a word with its top bit set, such as 0x81080803,
// exceeds a signed int, and toInt would give 0 for it.
uint32_t touchWord(const char *which) {
    return static_cast<uint32_t>(driverValues(which).value("touch_settings").toInteger());
}

// Keeps a reference to the dialog, which must outlive the walk. An empty shots path turns the
// screenshots off.
class Walk {
public:
    Walk(TabDialog &dialog, QString shots) : dialog_(dialog), shots_(std::move(shots)) {}

    template <typename Widget>
    Widget *child(const char *name) const {
        // Searches the whole dialog by type and Qt object name. The names must match the panel's
        // spelling exactly, odd ones such as "avancedEnableTouchSoundCheckBox" included.
        Widget *widget = dialog_.findChild<Widget *>(QString::fromLatin1(name));
        check(widget != nullptr, QString("no widget ") + name);
        return widget;
    }

    // Clicks the tab itself and then checks that the page changed, so a window covering the tab
    // bar, or a locked tab, fails here and not later on a widget that cannot be clicked.
    void openTab(const char *label) {
        QTabBar *bar = dialog_.tabWidget()->tabBar();
        for (int index = 0; index < bar->count(); ++index) {
            if (bar->tabText(index) == QLatin1String(label)) {
                check(bar->isTabEnabled(index), QString("tab ") + label + " is locked");
                clickAt(bar->mapToGlobal(bar->tabRect(index).center()));
                check(dialog_.tabWidget()->currentIndex() == index,
                      QString("tab ") + label + " did not open");
                return;
            }
        }
        fail(QString("no tab ") + label);
    }

    void shot(const QString &name, const QRect &area) const {
        if (shots_.isEmpty()) {
            return;
        }
        // Gives the windows time to finish painting before the picture is taken.
        settle(300);
        // The form is width x height + left + top: a 1920 by 1080 display to the right of another
        // of that size gives 1920x1080+1920+0. The crop is taken from the root window, so it shows
        // whatever is on top there.
        const QString geometry =
            QString("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
        check(QProcess::execute("import", {"-window", "root", "-crop", geometry, "+repage",
                                           shots_ + "/" + name + ".png"}) == 0,
              "import " + name);
    }
    // The frame geometry takes in the window manager's title bar and borders.
    void shotOfDialog(const QString &name) const { shot(name, dialog_.frameGeometry()); }

    // Takes the first button whose text matches exactly, case included. It may be a hidden one;
    // click then refuses it.
    QPushButton *button(const char *text) const {
        for (QPushButton *candidate : dialog_.findChildren<QPushButton *>()) {
            if (candidate->text() == QLatin1String(text)) {
                return candidate;
            }
        }
        fail(QString("no button ") + text);
    }

    TabDialog &dialog_;
    QString shots_;
};

// Leaves the page at touch-down mode with the sound on, which main checks after Apply. The
// advanced view also picks the legacy beep, while the basic view has no choice of type here.
void changeTouchSettings(Walk &walk, bool advanced) {
    walk.openTab("Touch Settings");
    walk.shotOfDialog(advanced ? "touch-settings-advanced" : "touch-settings-basic");
    click(walk.child<QRadioButton>("touchDownButton"));
    auto *enable = walk.child<QCheckBox>(advanced ? "avancedEnableTouchSoundCheckBox"
                                                  : "basicEnableTouchSoundCheckBox");
    // A click on a box already checked would switch the sound off.
    if (!enable->isChecked()) {
        click(enable);
    }
    if (advanced) {
        click(walk.child<QRadioButton>("legacyBeepButton"));
    }
    check(walk.dialog_.applyButton()->isEnabled(), "Apply enabled after a touch change");
    ok("touch mode and sound changed on the page");
}

void changeClickSettings(Walk &walk, bool advanced) {
    walk.openTab("Click Settings");
    auto *enable = walk.child<QCheckBox>("rightClickCheckBox");
    // Unchecked first if need be, so that the click below switches right-click on from off,
    // whatever the controller had stored. The area must then stand at 1000, the base for the 1100
    // that main expects after one increase.
    if (enable->isChecked()) {
        click(enable);
    }
    click(enable);
    check(walk.child<QSlider>("rightClickAreaSlider")->value() == 1000, "right-click area 1000");
    click(walk.child<QPushButton>("rightClickAreaIncreaseButton"));
    click(walk.child<QPushButton>("rightClickDelayDecreaseButton"));
    auto *doubleClickArea = walk.child<QSlider>("doubleClickAreaSlider");
    const int area = doubleClickArea->value();
    // Picks the direction that has room, so the click changes the value: an area of 133 goes up,
    // since 133 + 7 is 140, and one of 134 goes down.
    click(walk.child<QPushButton>(area + 7 <= 140 ? "doubleClickAreaIncreaseButton"
                                                  : "doubleClickAreaDecreaseButton"));
    click(walk.child<QPushButton>("doubleClickDelayIncreaseButton"));
    walk.shotOfDialog(advanced ? "click-settings-advanced" : "click-settings-basic");
    ok("right-click and double-click changed on the page");
}

// Drags the left band wider by a little and the bottom band past its limit; returns the left
// edge's value as the page stores it.
uint32_t changeEdges(Walk &walk, panel::edgeAccelerationTab &page) {
    walk.openTab("Edge Acceleration");
    panel::edgeAccelerationWidget *bands = page.bands();
    const QPoint origin = bands->mapToGlobal(QPoint(0, 0));
    // The handles are in the widget's own coordinates; adding the origin gives the screen points
    // that xdotool needs.
    const QPoint left = origin + bands->leftHandle().center();
    dragFromTo(left, left + QPoint(bands->width() / 10, 0));
    const QPoint bottom = origin + bands->bottomHandle().center();
    // Half the height is well past the limit, so the label must stop at 25.0%.
    dragFromTo(bottom, QPoint(bottom.x(), origin.y() + bands->height() / 2));
    check(bands->bottomLabel() == "25.0%", "bottom band at its limit: " + bands->bottomLabel());
    check(bands->leftLabel() != "0.0%", "left band widened");
    walk.shotOfDialog("edge-acceleration-advanced");
    ok("edge bands dragged on the page");
    // A quarter of the width, the limit, maps to 255, and fractions are cut off: an edge of 0.125
    // gives 127.5 and so 127. Main compares this with the byte the driver was sent, so the
    // rounding must match the page's.
    return static_cast<uint32_t>(static_cast<double>(bands->leftEdge()) * 4.0 * 255.0);
}

QRect displayRectangle(int index) {
    return QGuiApplication::screens().at(index)->geometry();
}

// X's own idea of where a window lies.
QRect xGeometry(const QWidget &window) {
    QProcess probe;
    probe.start("xdotool", {"getwindowgeometry", "--shell", QString::number(window.winId())});
    check(probe.waitForFinished(5000), "xdotool getwindowgeometry");
    // Starts empty and is filled from the KEY=value lines. Moving keeps the size and setting the
    // size keeps the corner, so the order of the lines does not matter. If xdotool prints nothing,
    // it stays empty and matches no display.
    QRect rectangle;
    for (const QString &line : QString::fromLatin1(probe.readAllStandardOutput()).split('\n')) {
        const QString value = line.section('=', 1);
        if (line.startsWith("X=")) {
            rectangle.moveLeft(value.toInt());
        } else if (line.startsWith("Y=")) {
            rectangle.moveTop(value.toInt());
        } else if (line.startsWith("WIDTH=")) {
            rectangle.setWidth(value.toInt());
        } else if (line.startsWith("HEIGHT=")) {
            rectangle.setHeight(value.toInt());
        }
    }
    return rectangle;
}

void checkCoversSecondDisplay(const QWidget &window, const char *what) {
    const QRect display = displayRectangle(kSecondDisplay);
    // A window manager may place the window some time after it is shown, so this polls up to 50
    // times, about 5 s or a little more, before the check below decides.
    for (int wait = 0; wait < 50 && xGeometry(window) != display; ++wait) {
        settle(100);
    }
    check(xGeometry(window) == display, QString(what) + " does not cover the second display");
}

// Needs the second display to be current in the panel, as the test screen must open there. The
// click at the display's centre proves that End Test can be reached there.
void runEdgeTest(Walk &walk, panel::edgeAccelerationTab &page) {
    walk.openTab("Edge Acceleration");
    click(walk.child<QPushButton>("testAccelerationButton"));
    // A QPointer turns null when the dialog is destroyed, which the wait below relies on; a dialog
    // merely hidden would not pass.
    QPointer<panel::EdgeAccerationTestDialog> screen = page.testScreen();
    check(screen != nullptr && screen->isVisible(), "the edge test screen is open");
    checkCoversSecondDisplay(*screen, "the edge test screen");
    const QRect display = displayRectangle(kSecondDisplay);
    // Either is enough: the button's centre at the middle of the window, (959, 539) on a 1920 by
    // 1080 display, or a button that contains the display's centre, where the click below goes.
    check(screen->endButton()->geometry().center() ==
                  QPoint(display.width() / 2 - 1, display.height() / 2 - 1) ||
              screen->endButton()->rect().contains(
                  screen->endButton()->mapFromGlobal(display.center())),
          "End Test in the display's centre");
    walk.shot("edge-test", display);
    clickAt(display.center());
    for (int wait = 0; wait < 30 && screen != nullptr; ++wait) {
        settle(100);
    }
    check(screen == nullptr, "End Test closes the test screen");
    ok("edge test screen on the second display, End Test in its centre");
}

void runDrawingTest(Walk &walk, panel::toolsTab &tools) {
    walk.openTab("Tools");
    click(walk.child<QPushButton>("drawingTestButton"));
    QPointer<QDialog> test = tools.drawingTest();
    check(test != nullptr && test->isVisible(), "the drawing test is open");
    checkCoversSecondDisplay(*test, "the drawing test");
    const QRect display = displayRectangle(kSecondDisplay);
    const QPoint origin = display.topLeft();
    // Three strokes, given relative to the display's corner. The third of the six steps of the
    // first one lands on (600, 360), the pixel checked below, so changing these points means
    // changing that pixel too.
    dragFromTo(origin + QPoint(300, 300), origin + QPoint(900, 420));
    dragFromTo(origin + QPoint(900, 420), origin + QPoint(1200, 800));
    dragFromTo(origin + QPoint(500, 700), origin + QPoint(1500, 250));
    const QImage canvas = tools.drawingCanvas()->canvas();
    check(canvas.pixelColor(600, 360) == QColor(Qt::black), "the stroke is on the canvas");
    QPushButton *exit = nullptr;
    // Looks at each button on the canvas for its left edge, 8 pixels in, and picks out Exit by its
    // text on the way.
    for (QPushButton *button : tools.drawingCanvas()->findChildren<QPushButton *>()) {
        check(button->mapToGlobal(QPoint(0, 0)).x() == origin.x() + 8,
              "drawing test buttons at the display's left");
        if (button->text() == "Exit") {
            exit = button;
        }
    }
    // On a display 1080 pixels high, Exit's top edge lies 1031 below the display's top.
    check(exit != nullptr &&
              exit->mapToGlobal(QPoint(0, 0)).y() == origin.y() + display.height() - 49,
          "Exit at the display's bottom-left");
    walk.shot("drawing-test", display);
    click(exit);
    // As with the edge test, closing must destroy the dialog within about 3 s.
    for (int wait = 0; wait < 30 && test != nullptr; ++wait) {
        settle(100);
    }
    check(test == nullptr, "Exit closes the drawing test");
    ok("drawing test on the second display with strokes");
}

bool calibrationMode() {
    return controllerState(secondController).value("calibration_mode").toBool();
}

// Decoded from the word the driver was sent, so a mute shows here even though the panel's setting
// has not changed.
uint32_t sentSound() {
    return model::decodeTouchSound(touchWord("sent"));
}

// Presses "Screen Cleaning"; with wait, lets the countdown run out.
void runScreenCleaning(Walk &walk, bool wait) {
    walk.openTab("Tools");
    // Read before the click, because the cleaning mutes the sound and this is what must come back.
    const uint32_t sound = sentSound();
    auto *button = walk.child<QPushButton>("screenCleaningButton");
    click(button);
    check(calibrationMode(), "cleaning puts the controller into calibration mode");
    check(sentSound() == model::kTouchSoundOff, "cleaning mutes the touch sound");
    check(button->text().startsWith("Screen Cleaning ("), "countdown on the button");
    walk.shotOfDialog("tools-cleaning");
    // Returns with the cleaning still running, so that the caller can check that Cancel cuts it
    // short.
    if (!wait) {
        return;
    }
    // Half a second beyond the countdown. The wait runs the event loop, without which the
    // countdown could not advance.
    settle(15500);
    check(!calibrationMode(), "touch is back after 15 s");
    check(sentSound() == sound, "the sound is back after 15 s");
    check(button->text() == "Screen Cleaning", "button text after the countdown");
    ok("screen cleaning ended after 15 s with touch and sound restored");
}

// Opening the panel, or choosing a display, on a display with several controllers asks for a
// touch on it; a click answers as the pointer a touch moves would.
void answerControllerPrompts(QObject &owner) {
    // A modal prompt can hold up the call that opened it, so the answer has to come from a timer,
    // which also fires in the prompt's own event loop. The owner deletes the timer, so it works
    // for the rest of the run.
    auto *timer = new QTimer(&owner);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget *prompt = QApplication::activeModalWidget();
        // Compared by class name, so other modal windows, the test screens among them, are left
        // alone.
        if (prompt != nullptr && prompt->inherits("korvex::panel::multipleControllerDialog")) {
            clickAt(prompt->geometry().center());
        }
    });
    timer->start(300);
}

// Covers the pages that no change function photographs; "Screen Selection" in the advanced view
// becomes screen-selection-advanced.
void shootTabs(Walk &walk, const char *view) {
    for (const char *label : {"Screen Selection", "Calibration", "Tools"}) {
        walk.openTab(label);
        QString name = QString::fromLatin1(label).toLower().replace(' ', '-');
        walk.shotOfDialog(name + "-" + view);
    }
}

}  // namespace

// Walks the panel in a fixed order: note the driver's values, change the pages, Apply, compare,
// then leave by OK or Cancel and compare again. Returns 0 when each check held and 2 for missing
// arguments; a failed check ends the process with 1.
int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: e2e-settings-walk ok|cancel|basic [--shots DIR]\n");
        return 2;
    }
    const QString mode = arguments.at(1);
    const QString shots = arguments.size() > 3 && arguments.at(2) == "--shots"
                              ? QDir(arguments.at(3)).absolutePath()
                              : QString();
    // The basic view has no edge page to walk, and the test screens and the cleaning are left out
    // with it. That mode also leaves by Cancel.
    const bool advanced = mode != "basic";
    check(QGuiApplication::screens().size() == 2, "two monitors");

    // The services are declared before the model that uses them, so they are destroyed after it.
    korvex::platform::RegistryHive registry;
    korvex::platform::SocketDriverDevice driverDevice;
    const std::unique_ptr<korvex::platform::Hid> hid = korvex::platform::createSystemHid();
    korvex::platform::QtDisplaySource displays;
    korvex::platform::SystemSleeper sleeper;
    model::QWDriverInterface deviceModel(
        model::PlatformServices{registry, driverDevice, *hid, displays, sleeper});
    check(deviceModel.displayCount() == 2 && deviceModel.displayRecord(kSecondDisplay) != nullptr &&
              !deviceModel.displayRecord(kSecondDisplay)->controllers.empty(),
          "a controller on the second display");
    // Set before the panel is opened, so that it comes up in the view whose widgets the walk looks
    // for.
    deviceModel.globalSettings()->advancedView = advanced;

    // Must be in place before the panel opens, since opening it can already raise the prompt.
    answerControllerPrompts(application);
    const std::unique_ptr<TabDialog> panel = korvex::panel::openControlPanel(deviceModel);
    TabDialog &dialog = *panel;
    dialog.move(40, 40);
    check(QTest::qWaitForWindowExposed(&dialog), "the control panel shows");
    settle(500);
    Walk walk(dialog, shots);
    // Chosen through the page's method rather than by a click; the settle after it lets a prompt
    // appear and be answered.
    dialog.screenSelectionTab()->selectDisplayIndex(kSecondDisplay);
    settle();
    shootTabs(walk, advanced ? "advanced" : "basic");
    check(deviceModel.currentDisplay() == kSecondDisplay, "the second display is current");
    // From here on the emulator's values can be read; until now the index was -1.
    secondController = deviceModel.currentController();
    check(deviceModel.displayRecord(kSecondDisplay)->controllers.front() == secondController,
          "its controller is current");
    // The starting values, noted before anything is changed. Cancel must bring the sent values
    // back to these, and Apply must leave the stored word as it is here.
    const uint32_t storedWord = touchWord("stored");
    const int storedArea = driverValues("stored").value("right_click_area").toInt();
    const int storedDelay = driverValues("stored").value("right_click_delay").toInt();
    // The double-click values belong to the desktop and not to the controller, so they are read
    // through the model and not from the emulator.
    const int32_t desktopDoubleClickWidth = deviceModel.systemDoubleClickWidth();
    const uint32_t desktopDoubleClickTime = deviceModel.systemDoubleClickTime();

    changeTouchSettings(walk, advanced);
    changeClickSettings(walk, advanced);
    // Stays 0 in the basic view, where it is not compared.
    uint32_t leftEdge = 0;
    if (advanced) {
        leftEdge = changeEdges(walk, *dialog.edgeAccelerationPage());
    }
    walk.shotOfDialog("before-apply");
    click(dialog.applyButton());
    check(!dialog.applyButton()->isEnabled(), "Apply disabled after Apply");

    // The basic view switches the sound on with the type the controller had.
    uint32_t heldMode = 0;
    uint32_t heldSound = 0;
    deviceModel.getTouchSettings(heldMode, heldSound);
    // In the basic view the type depends on what the controller had, so the model's value is the
    // measure. The next check makes sure that it is not off, as two values that are both off would
    // agree as well.
    const uint32_t expectedSound = advanced ? model::kTouchSoundLegacyBeep : heldSound;
    check(expectedSound != model::kTouchSoundOff, "the sound is on");
    check(model::decodeTouchMode(touchWord("sent")) == model::kTouchModeDown, "sent touch mode");
    check(sentSound() == expectedSound, "sent touch sound");
    // Apply changes what is in effect and leaves the stored copy alone until OK; that is what lets
    // Cancel go back.
    check(touchWord("stored") == storedWord, "touch settings not yet stored");
    // One press of the increase button, from 1000.
    check(driverValues("sent").value("right_click_area").toInt() == 1100, "sent right-click area");
    check(driverValues("sent").value("right_click_delay").toInt() == 135, "sent right-click delay");
    check(deviceModel.systemDoubleClickWidth() ==
              walk.child<QSlider>("doubleClickAreaSlider")->value(),
          "double-click area applied");
    check(static_cast<int>(deviceModel.systemDoubleClickTime()) ==
              walk.child<QSlider>("doubleClickDelaySlider")->value(),
          "double-click speed applied");
    if (advanced) {
        // Two hex digits for each byte: the bottom band comes first and the left band is the
        // fourth, at digits 6 and 7. The bottom band at its 25% limit must read ff, and a left
        // value of 102 would read 66.
        const QString edges = driverValues("sent").value("edge_acceleration").toString().toLower();
        check(edges.left(2) == "ff", "bottom band 255 sent: " + edges);
        check(edges.mid(6, 2).toUInt(nullptr, 16) == leftEdge, "left band sent: " + edges);
    }
    ok("Apply sent touch, right-click, double-click and edge values to the driver");

    if (advanced) {
        runEdgeTest(walk, *dialog.edgeAccelerationPage());
        runDrawingTest(walk, *dialog.toolsPage());
    }
    if (mode == "ok") {
        // Waits for the countdown to end, so the muted sound is not in effect when OK stores the
        // settings.
        runScreenCleaning(walk, true);
        click(walk.button("Ok"));
        check(!dialog.isVisible(), "OK closes the control panel");
        check(touchWord("stored") == touchWord("sent"), "OK stores the touch settings");
        check(driverValues("stored").value("right_click_area").toInt() == 1100 &&
                  driverValues("stored").value("right_click_delay").toInt() == 135,
              "OK stores the right-click settings");
        ok("OK made the applied values the driver's stored ones");
    } else {
        if (advanced) {
            // Leaves the cleaning running, so Cancel below has to give touch back before the 15 s
            // are over.
            runScreenCleaning(walk, false);
        }
        click(walk.button("Cancel"));
        check(!dialog.isVisible(), "Cancel closes the control panel");
        check(!calibrationMode(), "Cancel ends the screen cleaning at once");
        // The sent word holds the sound too, so this also shows that the cleaning's mute is gone.
        check(touchWord("sent") == storedWord, "Cancel restores the touch settings");
        check(driverValues("sent").value("right_click_area").toInt() == storedArea &&
                  driverValues("sent").value("right_click_delay").toInt() == storedDelay,
              "Cancel restores the right-click settings");
        // Apply changed these for the whole desktop, so Cancel has to restore them apart from the
        // driver's values.
        check(deviceModel.systemDoubleClickWidth() == desktopDoubleClickWidth &&
                  deviceModel.systemDoubleClickTime() == desktopDoubleClickTime,
              "Cancel restores the desktop's double-click values");
        ok("Cancel gave the driver its stored values back and touch is live");
    }
    return 0;
}
