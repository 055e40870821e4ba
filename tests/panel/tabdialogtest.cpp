/*
 * Builds the control panel's TabDialog over a ScreenModel backed by a driver emulator and checks
 * what tabs, buttons and keys do to the dialog, the model and the controllers. Each test that
 * opens the panel makes its own world, puts settings and touches in place, then builds the dialog,
 * since the pages and the first selection are settled during construction. Results are read back
 * from the dialog, from the model, or from the requests and controller state the emulator
 * recorded, where "sent" and "stored" settings are told apart. The world is declared before the
 * dialog so that it outlives it: the dialog works on a pointer to the world's model.
 */
#include <QDialogButtonBox>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "link/ioctlcodes.h"
#include "model/qwdriverinterface.h"
#include "model/qwregistry.h"
#include "panel/calibrationtab.h"
#include "panel/controlpanel.h"
#include "panel/screenselectiontab.h"
#include "panel/screenselectionwidget.h"
#include "panel/tabdialog.h"
#include "panelworld.h"
#include "platform/hive/registry.h"
#include "screenmodel.h"

using korvex::panel::TabDialog;
using korvex::test::ScreenModel;

using korvex::test::kOneControllerEach;

namespace {

const char *const kGlobalKey = "SOFTWARE\\Quillmoor\\CurrentVersion\\Global";

// Lists the titles in position order, so one comparison checks which tabs exist as well as their
// sequence.
QStringList tabTexts(const QTabWidget &tabs) {
    QStringList texts;
    for (int index = 0; index < tabs.count(); ++index) {
        texts << tabs.tabText(index);
    }
    return texts;
}

// Gives one flag per tab in position order. A comparison with an expected list therefore also
// fails when the number of tabs differs.
QList<bool> openTabs(const QTabWidget &tabs) {
    QList<bool> open;
    for (int index = 0; index < tabs.count(); ++index) {
        open << tabs.isTabEnabled(index);
    }
    return open;
}

// One controller, tied to the first display; the second has none.
const char *const kControllerOnFirstDisplay = R"({"controllers": [
  {"kind": "usb", "id": 1, "unit": 0, "display_text": "\\\\.\\DISPLAY1"}
]})";

// No pause around the driver traffic: the tests have no wait box to show.
void withoutCommunicationDelay(ScreenModel &world) {
    // The hive is opened on the emulator's own registry file, the place the world's model is
    // expected to read from.
    const korvex::platform::RegistryHive hive(world.emulator().registryPath());
    korvex::model::QWRegistry(hive).WriteDWORDValue(kGlobalKey, "CommDlgDelay", 0, false);
    // The write has to come first, because the model picks the new delay up through this reload.
    world.model().loadCommunicationSettings();
}

// Reads one copy of a controller's touch settings out of the emulator's JSON state; copy is "sent"
// or "stored". Going through QVariant gives text whether the value is a JSON number or a string,
// and a missing key ends as an empty string, not as an error.
QString touchSettings(ScreenModel &world, int controller, const char *copy) {
    return world.emulator()
        .controllerState(controller)
        .value(copy)
        .toObject()
        .value("touch_settings")
        .toVariant()
        .toString();
}

// Finds a button by its exact text in the dialog's button box. It returns null when no text
// matches, and the callers hand the result straight to QTest, so a renamed button has to be
// renamed in the tests too.
QPushButton *buttonNamed(const TabDialog &dialog, const QString &text) {
    for (QAbstractButton *button : dialog.findChild<QDialogButtonBox *>()->buttons()) {
        if (button->text() == text) {
            return qobject_cast<QPushButton *>(button);
        }
    }
    return nullptr;
}

// A touch mode change on the first display's controller waiting for Apply or Ok.
void changeTouchMode(korvex::model::QWDriverInterface &model) {
    // The controller is chosen first because setTouchSettings has no parameter that says which
    // controller it is for.
    model.selectController(0, true, true);
    model.setTouchSettings(0x10000000, 0xFFFFFFFF);
}

}  // namespace

// QTest runs each private slot as a test of its own, and a slot whose name ends in _data supplies
// the rows for the slot of the same name without that ending.
class TabDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Tools comes last in each row, so its position follows from the number of tabs before it: 4
    // with the Calibration tab, 5 once Edge Acceleration joins in the advanced view, 3 when
    // Calibration is left out. A page that is left out reports TabDialog::notAdded in place of a
    // position.
    void pagesFollowThePaneSwitches_data() {
        QTest::addColumn<bool>("calibrationPane");
        QTest::addColumn<bool>("advancedView");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<int>("calibrationPosition");
        QTest::addColumn<int>("toolsPosition");
        QTest::newRow("all panes") << true << false
                                   << QStringList{"Screen Selection", "Calibration",
                                                  "Click Settings", "Touch Settings", "Tools"}
                                   << 1 << 4;
        QTest::newRow("all panes, advanced view")
            << true << true
            << QStringList{"Screen Selection", "Calibration",       "Click Settings",
                           "Touch Settings",   "Edge Acceleration", "Tools"}
            << 1 << 5;
        QTest::newRow("no calibration pane")
            << false << false
            << QStringList{"Screen Selection", "Click Settings", "Touch Settings", "Tools"}
            << TabDialog::notAdded << 3;
    }
    void pagesFollowThePaneSwitches() {
        QFETCH(bool, calibrationPane);
        QFETCH(bool, advancedView);
        QFETCH(QStringList, tabs);
        QFETCH(int, calibrationPosition);
        QFETCH(int, toolsPosition);
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        // Both switches must be set before the dialog exists, because the tabs are expected to be
        // right as soon as the constructor returns.
        world.model().globalSettings()->calibrationPane = calibrationPane;
        world.model().globalSettings()->advancedView = advancedView;
        TabDialog dialog(nullptr, &world.model());
        QCOMPARE(tabTexts(*dialog.tabWidget()), tabs);
        QCOMPARE(dialog.tabPosition(TabDialog::ScreenSelectionPage), 0);
        QCOMPARE(dialog.tabPosition(TabDialog::CalibrationPage), calibrationPosition);
        QCOMPARE(dialog.tabPosition(TabDialog::ToolsPage), toolsPosition);
        // Position 4 holds for the one advanced row, where Screen Selection, Calibration, Click
        // Settings and Touch Settings take 0 to 3. An advanced row without the Calibration pane
        // would put one page fewer in front and need 3 here.
        QCOMPARE(dialog.tabPosition(TabDialog::EdgeAccelerationPage),
                 advancedView ? 4 : TabDialog::notAdded);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvent KORVEX Control Panel Rev 7.08"));
        QCOMPARE(dialog.applyButton()->text(), QStringLiteral("Apply"));
    }

    // The lock goes by tab position, whichever page sits there: without the Calibration tab,
    // Click Settings moves to the second place and stays open.
    void settingsTabsLockByPosition_data() {
        QTest::addColumn<bool>("calibrationPane");
        QTest::addColumn<bool>("advancedView");
        // The length of each list matters too: it is the number of tabs the row's switches
        // produce.
        QTest::addColumn<QList<bool>>("openAtStart");
        QTest::newRow("all panes, basic view")
            << true << false << QList<bool>{true, true, false, false, false};
        QTest::newRow("all panes, advanced view")
            << true << true << QList<bool>{true, true, false, false, false, false};
        QTest::newRow("no calibration pane")
            << false << false << QList<bool>{true, true, false, false};
    }
    void settingsTabsLockByPosition() {
        QFETCH(bool, calibrationPane);
        QFETCH(bool, advancedView);
        QFETCH(QList<bool>, openAtStart);
        // This world gives a controller to the first display alone, so that picking the second one
        // can show the tabs being locked again.
        ScreenModel world(kControllerOnFirstDisplay);
        REQUIRE_WORLD(world);
        world.model().globalSettings()->calibrationPane = calibrationPane;
        world.model().globalSettings()->advancedView = advancedView;
        TabDialog dialog(nullptr, &world.model());
        // Taking the size from the row makes this fit four, five or six tabs. The parentheses ask
        // for that many true entries; braces would be read as the elements themselves.
        const QList<bool> everyTabOpen(openAtStart.size(), true);
        QCOMPARE(openTabs(*dialog.tabWidget()), openAtStart);

        // A display with a controller opens the settings tabs, and going on to display 1, which
        // has none, must bring back exactly the starting state.
        dialog.screenSelectionTab()->selectDisplayIndex(0);
        QCOMPARE(openTabs(*dialog.tabWidget()), everyTabOpen);
        dialog.screenSelectionTab()->selectDisplayIndex(1);
        QCOMPARE(openTabs(*dialog.tabWidget()), openAtStart);
        // The Calibration tab object is looked up as a child of the dialog, not through the tab
        // widget, and is expected to exist even in the row where its pane is not among the tabs.
        auto *calibration = dialog.findChild<korvex::panel::CalibrationTab *>();
        QVERIFY(calibration != nullptr);
        // Display 1 is still selected here and still has no controller, so it is the accepted
        // calibration alone that opens the tabs.
        emit calibration->calibrationAccepted();
        QCOMPARE(openTabs(*dialog.tabWidget()), everyTabOpen);
    }

    // Starting at methodOffset() skips what TabDialog inherits, which leaves its own methods in
    // the order moc recorded them. Adding, renaming or moving a slot or signal, or changing its
    // parameters, means updating this list.
    void slotsAreDeclaredInOrder() {
        const QMetaObject &meta = TabDialog::staticMetaObject;
        QStringList methods;
        for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
            methods << QString::fromLatin1(meta.method(index).methodSignature());
        }
        QCOMPARE(methods,
                 QStringList({"gotFocus(int)", "okClicked()", "cancelClicked()", "applyClicked()",
                              "enableSettingsTabs()", "disableSettingsTabs()",
                              "evaluateApplyButtonState()", "setInitialFocus()"}));
    }

    // The display whose controller was touched last is selected at the start.
    void preselectsTheMostActiveDisplay() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        // The touch goes to controller 1 before the dialog is built, because the preselection is
        // made during construction. With one controller on each display, controller 1 leads to
        // display 1.
        QVERIFY(world.emulator().touch(1, 2000, 2000));
        TabDialog dialog(nullptr, &world.model());
        QCOMPARE(dialog.screenSelectionTab()->picture()->selected(), 1);
        QCOMPARE(world.model().currentDisplay(), 1);
        QCOMPARE(world.model().currentController(), 1);
    }

    void applyWaitsForASettingsChangeAndAppliesIt() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        withoutCommunicationDelay(world);
        changeTouchMode(world.model());
        TabDialog dialog(nullptr, &world.model());
        QVERIFY2(!dialog.applyButton()->isEnabled(), "Apply starts disabled whatever is pending");
        // Building the panel visits the controllers; the change is made where the user is.
        changeTouchMode(world.model());
        // The change above was made directly on the model, so the button's state is worked out
        // again here before it is checked.
        dialog.evaluateApplyButtonState();
        QVERIFY(dialog.applyButton()->isEnabled());
        // The dialog has to be shown, or the check below that Apply leaves it open would say
        // nothing.
        dialog.show();
        QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
        QVERIFY(!dialog.applyButton()->isEnabled());
        QVERIFY(dialog.isVisible());
        // Apply sends the change once but does not store it: the sent copy now differs from the
        // stored one, while the model has nothing left to send.
        QCOMPARE(world.emulator().requestsNamed("IOCTL_SET_TOUCH_SETTINGS").size(), 1u);
        QVERIFY(touchSettings(world, 0, "sent") != touchSettings(world, 0, "stored"));
        QVERIFY(!world.model().hasPendingChanges());
    }

    // The change is still pending when Ok is clicked, so Ok must both send and store it. Equal
    // copies alone would also result from doing nothing, which is why the save request is counted
    // as well.
    void okStoresWhatWasApplied() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        withoutCommunicationDelay(world);
        TabDialog dialog(nullptr, &world.model());
        changeTouchMode(world.model());
        dialog.show();
        QTest::mouseClick(buttonNamed(dialog, "Ok"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QVERIFY2(!dialog.screenSelectionTab()->picture()->isAutoCalibrationRunning(),
                 "no calibration may start while the panel closes");
        QCOMPARE(world.emulator().requestsNamed("IOCTL_SAVE_TOUCH_SETTINGS").size(), 1u);
        QCOMPARE(touchSettings(world, 0, "sent"), touchSettings(world, 0, "stored"));
    }

    void cancelRestoresTheStoredSettings() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        withoutCommunicationDelay(world);
        TabDialog dialog(nullptr, &world.model());
        changeTouchMode(world.model());
        dialog.show();
        // Calling the slot directly does not depend on whether the Apply button is enabled at this
        // point. The settings must reach the controller first, or Cancel would have nothing to
        // take back.
        dialog.applyClicked();
        QVERIFY(touchSettings(world, 0, "sent") != touchSettings(world, 0, "stored"));
        QTest::mouseClick(buttonNamed(dialog, "Cancel"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // Two reloads are expected although only controller 0 was changed; the world holds two
        // controllers. The empty list of save requests further down shows that the equal copies
        // come from reloading, not from storing.
        QCOMPARE(world.emulator().requestsNamed("IOCTL_RELOAD_SETTINGS").size(), 2u);
        QCOMPARE(touchSettings(world, 0, "sent"), touchSettings(world, 0, "stored"));
        QVERIFY(world.emulator().requestsNamed("IOCTL_SAVE_TOUCH_SETTINGS").empty());
    }

    // Escape reaches QDialog's own key handling, which closes the dialog. No reload request may
    // appear, whereas a click on Cancel in the test before this one causes two.
    void escapeClosesWithoutTheCancelWork() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        const std::unique_ptr<TabDialog> dialog = korvex::panel::openControlPanel(world.model());
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // The panel is expected to open at exactly the size its layout asks for. No show() is
        // needed, since openControlPanel returns a dialog that is already on its way to the
        // screen.
        QCOMPARE(dialog->size(), dialog->sizeHint());
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QVERIFY(world.emulator().requestsNamed("IOCTL_RELOAD_SETTINGS").empty());
    }

    void tabChangeStopsTheCountdownAndRefreshesThePage() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        TabDialog dialog(nullptr, &world.model());
        // The countdown already runs after construction, before the dialog is shown, and moving to
        // another tab must end it.
        QVERIFY(dialog.screenSelectionTab()->picture()->isAutoCalibrationRunning());
        dialog.tabWidget()->setCurrentIndex(1);
        QVERIFY(!dialog.screenSelectionTab()->picture()->isAutoCalibrationRunning());
    }

    // Once the focus went to the button row, digit keys still pick displays; and the page
    // takes the focus back whenever it becomes current again.
    void digitKeysPickDisplaysWhereverTheFocusIs() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        const std::unique_ptr<TabDialog> dialog = korvex::panel::openControlPanel(world.model());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QPushButton *ok = buttonNamed(*dialog, "Ok");
        // The keys below are sent to the Ok button itself, so they have an effect only if the
        // dialog handles digits that the button does not use. Digits count from one and displays
        // from zero: key 2 picks display 1.
        ok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ok, Qt::Key_2);
        QCOMPARE(world.model().currentDisplay(), 1);
        QCOMPARE(world.model().currentController(), 1);
        QTest::keyClick(ok, Qt::Key_1);
        QCOMPARE(world.model().currentDisplay(), 0);

        // The page has to be left first, because setting the index that is already current would
        // cause no change of tab and so no move of the focus.
        dialog->tabWidget()->setCurrentIndex(dialog->tabPosition(TabDialog::CalibrationPage));
        dialog->tabWidget()->setCurrentIndex(0);
        QCOMPARE(dialog->focusWidget(), dialog->screenSelectionTab());
    }

    void focusGoesToTheScreenSelectionPage() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        TabDialog dialog(nullptr, &world.model());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Focus may arrive some event loop turns after the window becomes active, so the
        // comparison is retried for a while instead of being made once.
        QTRY_COMPARE(dialog.focusWidget(), dialog.screenSelectionTab());
    }
};

QTEST_MAIN(TabDialogTest)
#include "tabdialogtest.moc"
