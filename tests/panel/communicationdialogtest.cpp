/*
 * Checks where the communication box appears and when. The position is tested first as plain
 * arithmetic, then on a real box over an emulated second display. The hook test writes the setting
 * to the registry, has the model load it and commits, and a recorder on the box notes each
 * showing, because the box is hidden again by the time the commit returns.
 */
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "model/qwdriverinterface.h"
#include "model/qwregistry.h"
#include "panel/communicationdialog.h"
#include "platform/hive/registry.h"
#include "screenmodel.h"

using korvex::panel::centredCorner;
using korvex::panel::communicationDialog;
using korvex::test::ScreenModel;

namespace {

// One controller for each display. In the raw string the backslashes are escaped for JSON only, so
// the first name is read as \\.\DISPLAY1.
const char *const kOneControllerEach = R"({"controllers": [
  {"kind": "usb", "id": 1, "display_text": "\\\\.\\DISPLAY1"},
  {"kind": "usb", "id": 2, "display_text": "\\\\.\\DISPLAY2"}
]})";

const char *const kGlobalKey = "SOFTWARE\\Quillmoor\\CurrentVersion\\Global";

// Where the box stood each time it was shown.
class ShowRecorder : public QObject {
public:
    std::vector<QPoint> positions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) {
            // The cast holds because the filter is only installed on a widget. The position is
            // taken at the show event, so the box must have been moved before it is shown.
            positions.push_back(static_cast<QWidget *>(watched)->pos());
        }
        // False lets the event go on to the box, which would otherwise not handle its own showing.
        return false;
    }
};

// The device model reads the box setting at start; the tests change it afterwards.
void setCommunicationBox(ScreenModel &world, uint32_t on) {
    // A second registry object on the emulator's own path writes the values. The load comes last,
    // since it is what brings them into the model already running.
    const korvex::platform::RegistryHive hive(world.emulator().registryPath());
    korvex::model::QWRegistry registry(hive);
    registry.WriteDWORDValue(kGlobalKey, "CommDlg", on, false);
    registry.WriteDWORDValue(kGlobalKey, "CommDlgDelay", 0, false);
    world.model().loadCommunicationSettings();
}

}  // namespace

class CommunicationDialogTest : public QObject {
    Q_OBJECT

private slots:
    void cornerCentresTheBox_data() {
        QTest::addColumn<QRect>("display");  // left, top, right, bottom as a rectangle's corners
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("first display")
            << QRect(QPoint(0, 0), QPoint(1000, 800)) << QPoint(363, 363);
        QTest::newRow("second display")
            << QRect(QPoint(1000, 0), QPoint(2280, 1024)) << QPoint(1503, 475);
        // Odd sizes and negative coordinates halve towards zero.
        QTest::newRow("left of the primary")
            << QRect(QPoint(-1281, -201), QPoint(0, 600)) << QPoint(-778, 162);
    }
    void cornerCentresTheBox() {
        QFETCH(QRect, display);
        QFETCH(QPoint, corner);
        QCOMPARE(centredCorner(display.left(), display.top(), display.right(), display.bottom(),
                               QSize(275, 75)),
                 corner);
    }

    void showsCentredOnTheCurrentDisplayWithAFrame() {
        ScreenModel world(kOneControllerEach);
        QVERIFY2(world.error().empty(), world.error().c_str());
        communicationDialog box(nullptr, &world.model());
        QCOMPARE(box.size(), QSize(275, 75));
        world.model().setCurrentDisplay(1);
        box.showCentered();
        QVERIFY(box.isVisible());
        QVERIFY(box.isModal());
        QVERIFY(box.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(box.pos(), QPoint(1503, 475));

        const QImage picture = box.grab().toImage();
        QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::black));
        // The last pixel of a 275 by 75 box, so the frame is checked at opposite corners.
        QCOMPARE(picture.pixelColor(274, 74), QColor(Qt::black));
        QCOMPARE(picture.pixelColor(5, 5), QColor(240, 240, 240));
    }

    // The hooks show the box around the driver traffic of OK, on the display the panel works
    // on, and only while the setting is on.
    void hooksShowTheBoxOnlyWhileTheSettingIsOn_data() {
        QTest::addColumn<uint32_t>("setting");
        QTest::addColumn<int>("shown");
        QTest::newRow("on") << 1u << 1;
        QTest::newRow("off") << 0u << 0;
    }
    void hooksShowTheBoxOnlyWhileTheSettingIsOn() {
        QFETCH(uint32_t, setting);
        QFETCH(int, shown);
        ScreenModel world(kOneControllerEach);
        QVERIFY2(world.error().empty(), world.error().c_str());
        setCommunicationBox(world, setting);
        communicationDialog box(nullptr, &world.model());
        ShowRecorder recorder;
        // Installed before the commit, or the showing would be missed.
        box.installEventFilter(&recorder);
        korvex::panel::registerCommunicationHooks(world.model(), box);

        world.model().setCurrentDisplay(1);
        world.model().commitSettings();

        QCOMPARE(static_cast<int>(recorder.positions.size()), shown);
        // With the setting off the list is empty, and front() must not be called on it.
        if (shown != 0) {
            QCOMPARE(recorder.positions.front(), QPoint(1503, 475));
        }
        QVERIFY(!box.isVisible());
    }
};

QTEST_MAIN(CommunicationDialogTest)
#include "communicationdialogtest.moc"
