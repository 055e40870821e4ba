/*
 * Runs the whole settings dialog over an emulated device and checks what its tabs, buttons and
 * keys do to the model, the controllers and the configuration that is written. Panel prepares the
 * world in a fixed order: settings and configurations first, then the dialog built over them. The
 * tests open a page or use its object directly, work its controls by object name and read the
 * outcome from the widgets, the emulator or the fake configurations. The last two can still be
 * asked once the dialog is closed or destroyed, because Panel owns them separately.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "fakeconfigurations.h"
#include "model/qwdriverinterface.h"
#include "model/qwregistry.h"
#include "model/touchsettingsword.h"
#include "panel/clicksettingstab.h"
#include "panel/edgeaccelerationtab.h"
#include "panel/edgeaccelerationwidget.h"
#include "panel/tabdialog.h"
#include "panel/toolstab.h"
#include "panel/touchsettings.h"
#include "panelworld.h"
#include "platform/hive/registry.h"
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
    // A world that could not be built leaves dialog null, because a constructor cannot end a test
    // itself. Each test therefore has to check ready() before it touches anything else.
    explicit Panel(bool toolsPane = true) : world(kOneControllerEach) {
        if (!world.error().empty()) {
            return;
        }
        model::QWDriverInterface &deviceModel = world.model();
        const korvex::platform::RegistryHive hive(world.emulator().registryPath());
        // The delay goes into the emulator's registry and has to be there before
        // loadCommunicationSettings reads it; the other way round the model would not pick it up.
        model::QWRegistry(hive).WriteDWORDValue("SOFTWARE\\Quillmoor\\CurrentVersion\\Global",
                                                "CommDlgDelay", 0, false);
        deviceModel.loadCommunicationSettings();
        deviceModel.globalSettings()->advancedView = true;
        deviceModel.globalSettings()->toolsPane = toolsPane;
        configurations.entries = {{"Low", "", ""}, {"High", "", ""}};
        configurations.storedIndex = 0;
        deviceModel.setControllerConfigurations(&configurations);
        // The view settings have to be in place by now: with toolsPane false the dialog gets no
        // Tools tab, and tabPosition then answers notAdded for that page.
        dialog = std::make_unique<TabDialog>(nullptr, &deviceModel);
        dialog->enableSettingsTabs();
        dialog->show();
    }

    bool ready() const { return dialog != nullptr; }
    void open(TabDialog::Page page) const {
        dialog->tabWidget()->setCurrentIndex(dialog->tabPosition(page));
    }
    QPushButton *button(const char *text) const {
        for (QAbstractButton *candidate : dialog->findChild<QDialogButtonBox *>()->buttons()) {
            if (candidate->text() == QLatin1String(text)) {
                return qobject_cast<QPushButton *>(candidate);
            }
        }
        return nullptr;
    }
    uint32_t touchSettings(const char *which) {
        // A missing key gives 0 rather than an error. The way through QVariant is there because
        // QJsonValue has no unsigned conversion, and its toInt would give 0 for values above
        // 2147483647.
        return world.emulator()
            .controllerState(0)
            .value(which)
            .toObject()
            .value("touch_settings")
            .toVariant()
            .toUInt();
    }
    bool calibrationMode(int controller) {
        return world.emulator().controllerState(controller).value("calibration_mode").toBool();
    }
    // Starts a screen cleaning and chooses the second configuration on the Tools page.
    void cleanAndChoose() {
        // The list has to be filled before a choice is made, and without a Tools tab there is no
        // tab change to load it. The page object exists even then.
        dialog->toolsPage()->loadSettings();
        dialog->toolsPage()->findChild<QPushButton *>("screenCleaningButton")->click();
        auto *list = dialog->toolsPage()->findChild<QComboBox *>("comboBoxConfigurations");
        // A combo box emits activated for a choice made by the user and not for setCurrentIndex,
        // so the signal is raised by hand. Index 1 is "High"; the stored index is 0, so the choice
        // is a real change.
        QMetaObject::invokeMethod(list, "activated", Q_ARG(int, 1));
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // dialog goes while the configurations and the model it was given still exist.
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
        // These values reach the model after the dialog was built, so a page can show them only if
        // it loads when its tab becomes current.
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
        QCOMPARE(dialog.edgeAccelerationPage()->bands()->leftLabel(), "25.0%");
        panel.open(TabDialog::ToolsPage);
        QVERIFY(dialog.toolsPage()->findChild<QWidget *>("groupBox_4")->isVisible());
        // Loading moves the controls too, but that must not count as a change to apply.
        QVERIFY(!dialog.applyButton()->isEnabled());
    }

    void aPageChangeEnablesApply() {
        Panel panel;
        QVERIFY(panel.ready());
        panel.open(TabDialog::TouchSettingsPage);
        // Applying first leaves nothing pending, so Apply starts out disabled and the click alone
        // has to enable it.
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
        // The cleaning runs without the tab as well, so Ok has to end it and write the choice for
        // a page that is not among the tabs.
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
        QVERIFY(panel.calibrationMode(controller));
        QVERIFY(panel.dialog->applyButton()->isEnabled());
        QTest::mouseClick(panel.button(button.toLatin1()), Qt::LeftButton);
        QVERIFY(!panel.dialog->toolsPage()->isCleaningActive());
        QVERIFY(!panel.calibrationMode(controller));
        QCOMPARE(panel.configurations.written, std::vector<int32_t>{1});
    }

    void cancelEndsTheCleaningAndWritesNothing() {
        Panel panel;
        QVERIFY(panel.ready());
        panel.cleanAndChoose();
        const int controller = panel.world.model().currentController();
        QTest::mouseClick(panel.button("Cancel"), Qt::LeftButton);
        QVERIFY(!panel.dialog->isVisible());
        QVERIFY(!panel.calibrationMode(controller));
        QVERIFY(panel.configurations.written.empty());
    }

    // Inside a page, wherever the focus went (a click on a control, a button that got it
    // back from a closed screen), Escape and Enter belong to the panel: Escape closes it
    // without the Cancel work, Enter is Ok, and no page is hidden by either.
    void dialogKeysReachThePanelFromInsideEveryPage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        // A push button with the focus presses itself on Enter, as in every dialog: the
        // calibration button, where the focus lands when a calibration closes, takes Escape.
        const struct {
            TabDialog::Page page;
            const char *control;
            bool enterToo;
        } controls[] = {{TabDialog::ScreenSelectionPage, "ScreenSelection", true},
                        {TabDialog::CalibrationPage, "insetSlider", true},
                        {TabDialog::CalibrationPage, "calibrationButton", false},
                        {TabDialog::ClickSettingsPage, "doubleClickDelaySlider", true},
                        {TabDialog::TouchSettingsPage, "touchDownButton", true},
                        {TabDialog::EdgeAccelerationPage, "edgeAccelerationTab", true},
                        {TabDialog::ToolsPage, "comboBoxConfigurations", true}};
        // The seven controls give thirteen rows, as the calibration button has no Enter row.
        for (const auto &row : controls) {
            QTest::addRow("%s, Escape", row.control)
                << static_cast<int>(row.page) << QString::fromLatin1(row.control)
                << static_cast<int>(Qt::Key_Escape);
            if (row.enterToo) {
                QTest::addRow("%s, Enter", row.control)
                    << static_cast<int>(row.page) << QString::fromLatin1(row.control)
                    << static_cast<int>(Qt::Key_Return);
            }
        }
    }
    void dialogKeysReachThePanelFromInsideEveryPage() {
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(int, key);
        Panel panel;
        QVERIFY(panel.ready());
        panel.open(static_cast<TabDialog::Page>(page));
        QWidget *shown = panel.dialog->tabWidget()->currentWidget();
        // findChild looks only below a widget, so a row that names the page itself is matched by
        // its object name first.
        auto *focus = shown->objectName() == control ? shown : shown->findChild<QWidget *>(control);
        QVERIFY(focus != nullptr);
        focus->setFocus(Qt::OtherFocusReason);
        // A touch mode change waits; only Ok stores it.
        panel.world.model().selectController(0, true, true);
        panel.world.model().setTouchSettings(model::kTouchModeDown, 0xFFFFFFFF);

        QTest::keyClick(focus, static_cast<Qt::Key>(key));
        QVERIFY2(!panel.dialog->isVisible(), "the panel stayed open");
        // Closing the dialog makes its children invisible too, but isHidden is true only for a
        // widget that was itself hidden, so it tells the two cases apart.
        QVERIFY2(!shown->isHidden(), "the key hid the page");
        const bool stored = (panel.touchSettings("stored") & model::kTouchModeDown) != 0;
        QCOMPARE(stored, key == Qt::Key_Return);
    }

    // The panel has one size from the start: neither the Tools page's configurations box,
    // filled from the scripts when the tab first shows, nor the cleaning countdown on its
    // button widens anything.
    void theToolsPageKeepsThePanelsSize() {
        Panel panel;
        QVERIFY(panel.ready());
        panel.configurations.custom = 1;
        panel.configurations.entries = {{"Standard frequency", "83 kHz", "90 kHz"},
                                        {"High frequency", "100 kHz", "90 kHz"}};
        panel.configurations.description =
            "Choose the frequency at which the controller scans the sensor.";
        // Under this constraint the dialog always takes its layout's preferred size, so anything
        // that asks for more room shows up as a changed dialog size.
        panel.dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
        QVERIFY(QTest::qWaitForWindowExposed(panel.dialog.get()));
        const QSize before = panel.dialog->size();
        panel.open(TabDialog::ToolsPage);
        auto *cleaning =
            panel.dialog->toolsPage()->findChild<QPushButton *>("screenCleaningButton");
        QCoreApplication::processEvents();
        QVERIFY(panel.dialog->toolsPage()->findChild<QGroupBox *>("groupBox_4")->isVisible());
        QCOMPARE(panel.dialog->size(), before);
        const int cleaningWidth = cleaning->width();
        cleaning->click();
        QCoreApplication::processEvents();
        QCOMPARE(cleaning->text(), QStringLiteral("Screen Cleaning (15)"));
        QCOMPARE(cleaning->width(), cleaningWidth);
        QCOMPARE(panel.dialog->size(), before);
    }

    // Escape closes without the Cancel work; the run then ends and the panel goes with it.
    void closingByEscapeStillGivesTouchBack() {
        Panel panel;
        QVERIFY(panel.ready());
        panel.cleanAndChoose();
        const int controller = panel.world.model().currentController();
        QTest::keyClick(panel.dialog.get(), Qt::Key_Escape);
        QVERIFY(!panel.dialog->isVisible());
        // Destroying the dialog makes its teardown part of the test: after it, touch has to be
        // given back. The controller number was read beforehand, and the emulator outlives the
        // dialog.
        panel.dialog.reset();
        QVERIFY(!panel.calibrationMode(controller));
        QVERIFY(panel.configurations.written.empty());
    }
};

QTEST_MAIN(TabDialogSettingsTest)
#include "tabdialogsettingstest.moc"
