/*
 * Tests the panel with a single display, where the controller is assigned without asking and a
 * double click on the picture must have no effect. Both tests start from one unassigned controller
 * and compare what the widgets do with the state of the emulated controller.
 */
#include <QApplication>
#include <QJsonObject>
#include <QTest>

#include "model/qwdriverinterface.h"
#include "panel/screenselectiontab.h"
#include "panel/screenselectionwidget.h"
#include "panel/tabdialog.h"
#include "screenmodel.h"

using korvex::test::ScreenModel;

namespace {

const char *const kUnassigned = R"({"controllers": [
  {"kind": "usb", "id": 1, "unit": 0, "display_text": "Unassigned"}
]})";

}  // namespace

// One display: the panel ties the controller to it by itself, and there is nothing to choose
// by double click.
class SingleDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void theOnlyDisplayGetsEveryUnassignedController() {
        ScreenModel world(kUnassigned);
        QVERIFY2(world.error().empty(), world.error().c_str());
        // Constructing the dialog is enough to make the assignment; it is not shown and no button
        // is pressed.
        korvex::panel::TabDialog dialog(nullptr, &world.model());
        QVERIFY(world.emulator()
                    .controllerState(0)
                    .value("display_text")
                    .toString()
                    .contains("DISPLAY1"));
        // The assignment has reached the emulated controller but still counts as pending in the
        // model.
        QVERIFY(world.model().displayAssignmentPending());
    }

    void doubleClickDoesNothingAndThereIsNoToolTip() {
        ScreenModel world(kUnassigned);
        QVERIFY2(world.error().empty(), world.error().c_str());
        korvex::panel::ScreenSelectionWidget picture(nullptr, &world.model());
        picture.resize(450, 250);
        picture.show();
        QVERIFY(picture.toolTip().isEmpty());
        QTest::mouseDClick(&picture, Qt::LeftButton, Qt::NoModifier,
                           picture.monitors()[0].widgetRectangle.center());
        // Neither a prompt nor a calibration may result, so both the modal window and the
        // controller's mode are checked.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(world.emulator().controllerState(0).value("calibration_mode").toBool(), false);
    }
};

QTEST_MAIN(SingleDisplayTest)
#include "singledisplaytest.moc"
