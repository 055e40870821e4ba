#include "panel/tabdialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <initializer_list>

#include "model/qwdriverinterface.h"
#include "panel/calibrationtab.h"
#include "panel/panelkeys.h"
#include "panel/screenselectiontab.h"

namespace korvex::panel {

namespace {

constexpr int initialFocusDelay = 100;
constexpr int firstSettingsTab = 2;
constexpr int lastSettingsTab = 5;

}  // namespace

TabDialog::TabDialog(QWidget *parent, model::QWDriverInterface *deviceModel)
    : QDialog(parent), deviceModel_(deviceModel), tabWidget_(new QTabWidget(this)) {
    positions_.fill(notAdded);

    screenSelectionTab_ = new ScreenSelectionTab(tabWidget_, deviceModel_, &branding_);
    calibrationTab_ = new CalibrationTab(tabWidget_, deviceModel_);
    createSettingsPages();

    // The pane switches come from the configuration file, read into the global settings. The
    // labels are marked for the translators here and translated where the tabs are added.
    const model::GlobalSettings &settings = *deviceModel_->globalSettings();
    addPage(ScreenSelectionPage, screenSelectionTab_,
            QT_TRANSLATE_NOOP("TabDialog", "Screen Selection"), true);
    addPage(CalibrationPage, calibrationTab_, QT_TRANSLATE_NOOP("TabDialog", "Calibration"),
            settings.calibrationPane);
    addPage(ClickSettingsPage, settingsPage(ClickSettingsPage),
            QT_TRANSLATE_NOOP("TabDialog", "Click Settings"), settings.clickSettingsPane);
    addPage(TouchSettingsPage, settingsPage(TouchSettingsPage),
            QT_TRANSLATE_NOOP("TabDialog", "Touch Settings"), settings.touchSettingsPane);
    addPage(EdgeAccelerationPage, settingsPage(EdgeAccelerationPage),
            QT_TRANSLATE_NOOP("TabDialog", "Edge Acceleration"),
            settings.advancedView && settings.edgeAccelerationPane);
    addPage(ToolsPage, settingsPage(ToolsPage), QT_TRANSLATE_NOOP("TabDialog", "Tools"),
            settings.toolsPane);

    connect(tabWidget_, &QTabWidget::currentChanged, this, &TabDialog::gotFocus);
    connect(screenSelectionTab_, &ScreenSelectionTab::displayWithControllersSelected, this,
            &TabDialog::enableSettingsTabs);
    connect(screenSelectionTab_, &ScreenSelectionTab::displayWithoutControllersSelected, this,
            &TabDialog::disableSettingsTabs);
    connect(calibrationTab_, &CalibrationTab::calibrationAccepted, this,
            &TabDialog::enableSettingsTabs);
    connectSettingsPages();
    forwardDialogKeys();

    disableSettingsTabs();

    buttonBox_ = new QDialogButtonBox(Qt::Horizontal, this);
    connect(addButton("Ok", QDialogButtonBox::AcceptRole), &QPushButton::clicked, this,
            &TabDialog::okClicked);
    connect(addButton("Cancel", QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
            &TabDialog::cancelClicked);
    applyButton_ = addButton("Apply", QDialogButtonBox::ApplyRole);
    connect(applyButton_, &QPushButton::clicked, this, &TabDialog::applyClicked);

    auto *layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(tabWidget_);
    layout->addWidget(buttonBox_);
    setLayout(layout);

    QString title;
    if (branding_.title(title) && !title.isEmpty()) {
        setWindowTitle(title);
    } else {
        setWindowTitle(
            QCoreApplication::translate("TabDialog", "Orvent KORVEX Control Panel Rev 7.08"));
    }

    deviceModel_->assignUnassignedControllers();
    const int32_t preselect = deviceModel_->displayToPreselect();
    if (preselect != -1) {
        screenSelectionTab_->selectDisplayIndex(preselect);
    }

    applyButton_->setEnabled(false);
    QTimer::singleShot(initialFocusDelay, this, &TabDialog::setInitialFocus);
}

TabDialog::~TabDialog() = default;

void TabDialog::addPage(Page page, QWidget *widget, const char *label, bool shown) {
    if (widget == nullptr || !shown) {
        return;
    }
    positions_[page] = tabWidget_->addTab(widget, QCoreApplication::translate("TabDialog", label));
}

QPushButton *TabDialog::addButton(const char *text, int role) {
    // The buttons' texts are fixed; they are not translated.
    auto *button = new QPushButton(QString::fromLatin1(text), buttonBox_);
    buttonBox_->addButton(button, static_cast<QDialogButtonBox::ButtonRole>(role));
    return button;
}

void TabDialog::forwardDialogKeys() {
    auto *forwarding = new PanelKeyForwarding(this, this);
    for (QWidget *page : std::initializer_list<QWidget *>{
             screenSelectionTab_, calibrationTab_, settingsPage(ClickSettingsPage),
             settingsPage(TouchSettingsPage), settingsPage(EdgeAccelerationPage),
             settingsPage(ToolsPage)}) {
        page->installEventFilter(forwarding);
    }
}

void TabDialog::keyPressEvent(QKeyEvent *event) {
    // Digits pick displays while Screen Selection shows, even when the focus went to the
    // button row; keys from inside the page have been seen by the page already.
    QWidget *focus = focusWidget();
    const bool fromPage = focus != nullptr && (focus == screenSelectionTab_ ||
                                               screenSelectionTab_->isAncestorOf(focus));
    if (!fromPage && tabWidget_->currentIndex() == positions_[ScreenSelectionPage] &&
        screenSelectionTab_->selectDisplayByKey(event->key())) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void TabDialog::gotFocus(int index) {
    screenSelectionTab_->stopAutoCalibration();
    if (index == positions_[ScreenSelectionPage]) {
        // The page holds the focus as it does at the start, so its digit keys work again.
        screenSelectionTab_->setFocus(Qt::TabFocusReason);
        screenSelectionTab_->gotFocus();
    } else if (index == positions_[CalibrationPage]) {
        calibrationTab_->gotFocus();
    } else if (index == positions_[ClickSettingsPage]) {
        loadSettingsPage(ClickSettingsPage);
    } else if (index == positions_[TouchSettingsPage]) {
        loadSettingsPage(TouchSettingsPage);
    } else if (index == positions_[EdgeAccelerationPage]) {
        loadSettingsPage(EdgeAccelerationPage);
    } else {
        loadSettingsPage(ToolsPage);
    }
}

void TabDialog::setSettingsTabsEnabled(bool enabled) {
    // The locked tabs are the third to the sixth, whichever pages sit there.
    for (int position = firstSettingsTab; position <= lastSettingsTab; ++position) {
        tabWidget_->setTabEnabled(position, enabled);
    }
}

void TabDialog::enableSettingsTabs() {
    setSettingsTabsEnabled(true);
}

void TabDialog::disableSettingsTabs() {
    setSettingsTabsEnabled(false);
}

void TabDialog::evaluateApplyButtonState() {
    applyButton_->setEnabled(deviceModel_->hasPendingChanges());
}

void TabDialog::applyClicked() {
    stopScreenCleaning();
    commitConfiguration();
    deviceModel_->applySettings();
    applyButton_->setEnabled(false);
}

void TabDialog::okClicked() {
    // The wait box lets timers run while it appears; a calibration must not start then.
    screenSelectionTab_->stopAutoCalibration();
    stopScreenCleaning();
    commitConfiguration();
    deviceModel_->commitSettings();
    close();
}

void TabDialog::cancelClicked() {
    screenSelectionTab_->stopAutoCalibration();
    stopScreenCleaning();
    deviceModel_->revertSettings();
    close();
}

void TabDialog::setInitialFocus() {
    screenSelectionTab_->setFocus(Qt::OtherFocusReason);
}

}  // namespace korvex::panel
