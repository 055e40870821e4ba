#include "panel/tabdialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "model/qwdriverinterface.h"
#include "panel/panelkeys.h"
#include "panel/screenselectiontab.h"
#include "panel/tabdialogpages.h"
#include "panel/toolstab.h"

namespace korvex::panel {

namespace {

constexpr int initialFocusDelay = 100;

}  // namespace

TabDialog::TabDialog(QWidget *parent, model::QWDriverInterface *deviceModel)
    : QDialog(parent), deviceModel_(deviceModel), tabWidget_(new QTabWidget(this)) {
    positions_.fill(notAdded);

    for (const TabDialogPage &row : tabDialogPages) {
        pages_[row.page] = row.create(*this, tabWidget_, deviceModel_, &branding_);
    }
    addPages();

    connect(tabWidget_, &QTabWidget::currentChanged, this, &TabDialog::gotFocus);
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
        screenSelectionTab()->selectDisplayIndex(preselect);
    }

    applyButton_->setEnabled(false);
    QTimer::singleShot(initialFocusDelay, this, &TabDialog::setInitialFocus);
}

TabDialog::~TabDialog() = default;

// The pane switches come from the configuration file, read into the global settings.
void TabDialog::addPages() {
    const model::GlobalSettings &settings = *deviceModel_->globalSettings();
    for (const TabDialogPage &row : tabDialogPages) {
        if (row.shown(settings)) {
            positions_[row.page] = tabWidget_->addTab(
                pages_[row.page], QCoreApplication::translate("TabDialog", row.label));
        }
    }
}

QPushButton *TabDialog::addButton(const char *text, int role) {
    // The buttons' texts are fixed; they are not translated.
    auto *button = new QPushButton(QString::fromLatin1(text), buttonBox_);
    // The role arrives as an int because the header only declares QDialogButtonBox and cannot name
    // its enum.
    buttonBox_->addButton(button, static_cast<QDialogButtonBox::ButtonRole>(role));
    return button;
}

void TabDialog::forwardDialogKeys() {
    auto *forwarding = new PanelKeyForwarding(this, this);
    for (QWidget *page : pages_) {
        page->installEventFilter(forwarding);
    }
}

void TabDialog::keyPressEvent(QKeyEvent *event) {
    // Digits pick displays while Screen Selection shows, even when the focus went to the
    // button row; keys from inside the page have been seen by the page already.
    ScreenSelectionTab *screenSelection = screenSelectionTab();
    QWidget *focus = focusWidget();
    const bool fromPage =
        focus != nullptr && (focus == screenSelection || screenSelection->isAncestorOf(focus));
    if (!fromPage && tabWidget_->currentIndex() == positions_[ScreenSelectionPage] &&
        screenSelection->selectDisplayByKey(event->key())) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void TabDialog::gotFocus(int index) {
    screenSelectionTab()->stopAutoCalibration();
    // An index no page holds goes to the last page, Tools, which always exists.
    const auto match = std::find_if(
        tabDialogPages.begin(), tabDialogPages.end(),
        [this, index](const TabDialogPage &row) { return positions_[row.page] == index; });
    const TabDialogPage &row = match != tabDialogPages.end() ? *match : tabDialogPages.back();
    row.activate(*pages_[row.page]);
}

void TabDialog::setSettingsTabsEnabled(bool enabled) {
    // The lock goes by tab position, whichever page sits there: a settings page's place when
    // every tab is shown.
    for (const TabDialogPage &row : tabDialogPages) {
        if (row.settingsPage) {
            tabWidget_->setTabEnabled(row.page, enabled);
        }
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
    // The Tools page's work runs whether or not its tab is shown; Cancel does not write its
    // pending configuration choice.
    toolsPage()->stopScreenCleaning();
    toolsPage()->commitConfiguration();
    deviceModel_->applySettings();
    applyButton_->setEnabled(false);
}

void TabDialog::okClicked() {
    // The wait box lets timers run while it appears; a calibration must not start then.
    screenSelectionTab()->stopAutoCalibration();
    toolsPage()->stopScreenCleaning();
    toolsPage()->commitConfiguration();
    deviceModel_->commitSettings();
    close();
}

void TabDialog::cancelClicked() {
    screenSelectionTab()->stopAutoCalibration();
    toolsPage()->stopScreenCleaning();
    deviceModel_->revertSettings();
    close();
}

void TabDialog::setInitialFocus() {
    screenSelectionTab()->setFocus(Qt::OtherFocusReason);
}

}  // namespace korvex::panel
