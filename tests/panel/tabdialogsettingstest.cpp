/*
 * Tests how the settings pages and the Apply, Ok and Cancel buttons work together in the complete
 * panel. The Panel fixture prepares the emulated model, hands it a fake list of configurations and
 * opens the dialog on top. The tests then change settings through the model or the page controls
 * and check the buttons, the controller's calibration mode and the configurations written. Several
 * tests begin with a screen cleaning in progress, because each way of closing the panel has to end
 * it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "fakeconfigurations.h"
#include "model/qwdriverinterface.h"
#include "model/touchsettingsword.h"
#include "panel/clicksettingstab.h"
#include "panel/edgeaccelerationtab.h"
#include "panel/edgeaccelerationwidget.h"
#include "panel/tabdialog.h"
#include "panel/toolstab.h"
#include "panel/touchsettings.h"
#include "panelworld.h"
#include "screenmodel.h"

using korvex::panel::TabDialog;
using korvex::test::FakeConfigurations;
using korvex::test::ScreenModel;
namespace model = korvex::model;

using korvex::test::kOneControllerEach;

namespace {

// The panel over the emulated model with the advanced view, scripts' configurations and no pause
// around the driver traffic.
class Panel {
public:
    // If the world reports an error, the constructor stops early and dialog stays null. Tests must
    // therefore check ready() before they use anything else.
    explicit Panel(bool toolsPane = true) : world(kOneControllerEach) {
        if (!world.error().empty()) {
            return;
        }
        // The order matters: the delay is written to the registry before the communication
        // settings are loaded from it, and the switches and configurations are in place before the
        // dialog is built on them.
        model::QWDriverInterface &deviceModel = world.model();
        deviceModel.registry().WriteDWORDValue("SOFTWARE\\Quillmoor\\CurrentVersion\\Global",
                                               "CommDlgDelay", 0, false);
        deviceModel.loadCommunicationSettings();
        deviceModel.globalSettings()->advancedView = true;
        deviceModel.globalSettings()->toolsPane = toolsPane;
        configurations.entries = {{"Low", "", ""}, {"High", "", ""}};
        // The first entry is the stored one, so choosing index 1 later is a real change.
        configurations.storedIndex = 0;
        deviceModel.setControllerConfigurations(&configurations);
        dialog = std::make_unique<TabDialog>(nullptr, &deviceModel);
        dialog->enableSettingsTabs();
        dialog->show();
    }

    bool ready() const { return dialog != nullptr; }
    void open(TabDialog::Page page) const {
        // Only meant for pages that were added as tabs, since tabPosition gives notAdded for the
        // others.
        dialog->tabWidget()->setCurrentIndex(dialog->tabPosition(page));
    }
    QPushButton *button(const char *text) const {
        for (QAbstractButton *candidate : dialog->findChild<QDialogButtonBox *>()->buttons()) {
            // Buttons are found by their visible text; the result is null if none matches.
            if (candidate->text() == QLatin1String(text)) {
                return qobject_cast<QPushButton *>(candidate);
            }
        }
        return nullptr;
    }
    bool calibrationMode(int controller) {
        return world.emulator().controllerState(controller).value("calibration_mode").toBool();
    }
    // Starts a screen cleaning and chooses the second configuration on the Tools page.
    void cleanAndChoose() {
        // The page is used directly and not through its tab, so this also works when the Tools tab
        // is left out.
        dialog->toolsPage()->loadSettings();
        dialog->toolsPage()->findChild<QPushButton *>("screenCleaningButton")->click();
        auto *list = dialog->toolsPage()->findChild<QComboBox *>("comboBoxConfigurations");
        // Setting the index from code does not emit activated, which QComboBox keeps for choices
        // by the user, so the signal is invoked by name.
        QMetaObject::invokeMethod(list, "activated", Q_ARG(int, 1));
    }

    // Members are destroyed in reverse order, so the dialog goes first, while the configurations
    // and the model it uses still exist. Keep dialog last.
    ScreenModel world;
    FakeConfigurations configurations;
    std::unique_ptr<TabDialog> dialog;
};

}  // namespace

class TabDialogSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void aTabBecomingCurrentLoadsItsPage() {
        Panel panel;
        QVERIFY(panel.ready());
        model::QWDriverInterface &deviceModel = panel.world.model();
        // The values are set after the dialog was built, so the pages can show them only by
        // loading again when their tab is opened.
        deviceModel.setTouchSettings(model::kTouchModeUp, model::kTouchSoundOff);
        deviceModel.setRightClickSettings(700, 45, true);
        deviceModel.setEdgeAcceleration(255, 0, 0, 0, model::kLeaveUnchanged);
        TabDialog &dialog = *panel.dialog;
        panel.open(TabDialog::TouchSettingsPage);
        QVERIFY(
            dialog.touchSettingsPage()->findChild<QRadioButton *>("touchUpButton")->isChecked());
        panel.open(TabDialog::ClickSettingsPage);
        QCOMPARE(dialog.clickSettingsPage()->findChild<QSlider *>("rightClickAreaSlider")->value(),
                 700);
        panel.open(TabDialog::EdgeAccelerationPage);
        // An edge value of 255 is shown as 25.0%.
        QCOMPARE(dialog.edgeAccelerationPage()->bands()->leftLabel(), "25.0%");
        panel.open(TabDialog::ToolsPage);
        QVERIFY(dialog.toolsPage()->findChild<QWidget *>("groupBox_4")->isVisible());
        // Loading the pages must not count as a change by the user, so Apply is still disabled
        // after four tabs were opened.
        QVERIFY(!dialog.applyButton()->isEnabled());
    }

    void aPageChangeEnablesApply() {
        Panel panel;
        QVERIFY(panel.ready());
        panel.open(TabDialog::TouchSettingsPage);
        // Applying first clears whatever is pending, so that the button is known to be disabled
        // before the click.
        panel.world.model().applySettings();
        panel.dialog->evaluateApplyButtonState();
        QVERIFY(!panel.dialog->applyButton()->isEnabled());
        panel.dialog->touchSettingsPage()->findChild<QRadioButton *>("touchDownButton")->click();
        QVERIFY(panel.dialog->applyButton()->isEnabled());
    }

    void applyAndOkEndTheCleaningAndWriteTheChoice_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("toolsPane");
        QTest::newRow("Apply") << "Apply" << true;
        QTest::newRow("Ok") << "Ok" << true;
        // The cleaning and the choice must also be completed when the page has no tab.
        QTest::newRow("Ok without the Tools tab") << "Ok" << false;
    }
    void applyAndOkEndTheCleaningAndWriteTheChoice() {
        QFETCH(QString, button);
        QFETCH(bool, toolsPane);
        Panel panel(toolsPane);
        QVERIFY(panel.ready());
        QCOMPARE(panel.dialog->tabPosition(TabDialog::ToolsPage) != TabDialog::notAdded, toolsPane);
        panel.cleanAndChoose();
        const int controller = panel.world.model().currentController();
        // A running cleaning shows as calibration mode on the controller, which is how the tests
        // see whether it has ended.
        QVERIFY(panel.calibrationMode(controller));
        QVERIFY(panel.dialog->applyButton()->isEnabled());
        QTest::mouseClick(panel.button(button.toLatin1()), Qt::LeftButton);
        QVERIFY(!panel.dialog->toolsPage()->isCleaningActive());
        QVERIFY(!panel.calibrationMode(controller));
        // Only the chosen index is written, and just once.
        QCOMPARE(panel.configurations.written, std::vector<int32_t>{1});
    }

    void cancelEndsTheCleaningAndWritesNothing() {
        Panel panel;
        QVERIFY(panel.ready());
        panel.cleanAndChoose();
        // The controller is noted before the dialog closes, so that the later check looks at the
        // one being cleaned.
        const int controller = panel.world.model().currentController();
        QTest::mouseClick(panel.button("Cancel"), Qt::LeftButton);
        QVERIFY(!panel.dialog->isVisible());
        QVERIFY(!panel.calibrationMode(controller));
        // The choice of the second configuration is dropped, unlike with Apply or Ok.
        QVERIFY(panel.configurations.written.empty());
    }

    // Escape closes without the Cancel work; the run then ends and the panel goes with it.
    void closingByEscapeStillGivesTouchBack() {
        Panel panel;
        QVERIFY(panel.ready());
        panel.cleanAndChoose();
        const int controller = panel.world.model().currentController();
        QTest::keyClick(panel.dialog.get(), Qt::Key_Escape);
        QVERIFY(!panel.dialog->isVisible());
        // Escape only hides the dialog here. Destroying it stands for the end of the run, and the
        // mode is checked after that.
        panel.dialog.reset();
        QVERIFY(!panel.calibrationMode(controller));
        QVERIFY(panel.configurations.written.empty());
    }
};

QTEST_MAIN(TabDialogSettingsTest)
#include "tabdialogsettingstest.moc"
