/*
 * Defines the table from which the control panel builds its pages, together with the functions its
 * rows point to. The create functions run while the dialog is being constructed and connect page
 * signals to the tab lock or the Apply button; the activate functions run later, when a tab
 * becomes current. The dialog's typed page accessors are here too, because their downcasts need
 * the complete page classes, which the dialog's header only forward-declares.
 */
#include "panel/tabdialogpages.h"

#include <QCoreApplication>
#include <cstddef>

#include "model/globalsettings.h"
#include "panel/calibrationtab.h"
#include "panel/clicksettingstab.h"
#include "panel/edgeaccelerationtab.h"
#include "panel/screenselectiontab.h"
#include "panel/toolstab.h"
#include "panel/touchsettings.h"

namespace korvex::panel {

namespace {

using PaneSwitch = bool (*)(const model::GlobalSettings &settings);

QWidget *createScreenSelection(TabDialog &dialog, QWidget *parent,
                               model::QWDriverInterface *deviceModel,
                               const BrandingResources *branding) {
    auto *page = new ScreenSelectionTab(parent, deviceModel, branding);
    QObject::connect(page, &ScreenSelectionTab::displayWithControllersSelected, &dialog,
                     &TabDialog::enableSettingsTabs);
    QObject::connect(page, &ScreenSelectionTab::displayWithoutControllersSelected, &dialog,
                     &TabDialog::disableSettingsTabs);
    return page;
}

void activateScreenSelection(QWidget &page) {
    // The page holds the focus as it does at the start, so its digit keys work again.
    page.setFocus(Qt::TabFocusReason);
    // The dialog passes each activate function the page created by the same row, which is what
    // makes this unchecked downcast valid. A row must therefore never pair the functions of two
    // different pages.
    static_cast<ScreenSelectionTab &>(page).gotFocus();
}

QWidget *createCalibration(TabDialog &dialog, QWidget *parent,
                           model::QWDriverInterface *deviceModel, const BrandingResources *) {
    auto *page = new CalibrationTab(parent, deviceModel);
    // An accepted calibration unlocks the settings tabs as well, without a new display selection.
    QObject::connect(page, &CalibrationTab::calibrationAccepted, &dialog,
                     &TabDialog::enableSettingsTabs);
    return page;
}

void activateCalibration(QWidget &page) {
    static_cast<CalibrationTab &>(page).gotFocus();
}

// A settings page stores every change into the device model at once and says
// settingsChanged(), which the Apply button follows; it loads the device model's values
// whenever its tab becomes current.
template <typename SettingsPage>
QWidget *createSettingsPage(TabDialog &dialog, QWidget *parent,
                            model::QWDriverInterface *deviceModel, const BrandingResources *) {
    auto *page = new SettingsPage(parent, deviceModel);
    // The template relies on names alone: a page class used here must declare a settingsChanged()
    // signal and a loadSettings() method, or the row does not compile.
    QObject::connect(page, &SettingsPage::settingsChanged, &dialog,
                     &TabDialog::evaluateApplyButtonState);
    return page;
}

template <typename SettingsPage>
void loadSettings(QWidget &page) {
    static_cast<SettingsPage &>(page).loadSettings();
}

template <typename SettingsPage>
constexpr TabDialogPage settingsRow(TabDialog::Page page, const char *label, PaneSwitch shown) {
    return {page, label, &createSettingsPage<SettingsPage>, shown, &loadSettings<SettingsPage>,
            true};
}

}  // namespace

// The header's extern declaration gives the table external linkage although it is constexpr. Being
// constexpr, it needs no start-up code and can be checked by the static_assert below; the
// captureless lambdas convert to the plain function pointers the rows hold.
constexpr std::array<TabDialogPage, TabDialog::PageCount> tabDialogPages{{
    {TabDialog::ScreenSelectionPage, QT_TRANSLATE_NOOP("TabDialog", "Screen Selection"),
     &createScreenSelection, [](const model::GlobalSettings &) { return true; },
     &activateScreenSelection, false},
    {TabDialog::CalibrationPage, QT_TRANSLATE_NOOP("TabDialog", "Calibration"), &createCalibration,
     [](const model::GlobalSettings &settings) { return settings.calibrationPane; },
     &activateCalibration, false},
    settingsRow<ClickSettingsTab>(
        TabDialog::ClickSettingsPage, QT_TRANSLATE_NOOP("TabDialog", "Click Settings"),
        [](const model::GlobalSettings &settings) { return settings.clickSettingsPane; }),
    settingsRow<TouchSettings>(
        TabDialog::TouchSettingsPage, QT_TRANSLATE_NOOP("TabDialog", "Touch Settings"),
        [](const model::GlobalSettings &settings) { return settings.touchSettingsPane; }),
    settingsRow<edgeAccelerationTab>(
        TabDialog::EdgeAccelerationPage, QT_TRANSLATE_NOOP("TabDialog", "Edge Acceleration"),
        [](const model::GlobalSettings &settings) {
            // Both switches are needed: with advancedView off, the tab stays out even if
            // edgeAccelerationPane is on, and its position remains notAdded (99).
            return settings.advancedView && settings.edgeAccelerationPane;
        }),
    settingsRow<toolsTab>(TabDialog::ToolsPage, QT_TRANSLATE_NOOP("TabDialog", "Tools"),
                          [](const model::GlobalSettings &settings) { return settings.toolsPane; }),
}};

namespace {

// The dialog uses a row's page value as a tab position when locking, and takes the last row to be
// Tools, so order matters. If PageCount grew to 7 without a new row, the zero-filled row at index
// 6 would hold page 0, and the build would stop.
constexpr bool rowsInPageOrder() {
    for (std::size_t index = 0; index < tabDialogPages.size(); ++index) {
        if (static_cast<std::size_t>(tabDialogPages[index].page) != index) {
            return false;
        }
    }
    return true;
}

static_assert(rowsInPageOrder(), "tabDialogPages lists the pages in TabDialog::Page order");

}  // namespace

// The accessors return null until the dialog's constructor has run the create functions, since
// pages_ starts out zeroed.
ScreenSelectionTab *TabDialog::screenSelectionTab() const {
    return static_cast<ScreenSelectionTab *>(pages_[ScreenSelectionPage]);
}

ClickSettingsTab *TabDialog::clickSettingsPage() const {
    return static_cast<ClickSettingsTab *>(pages_[ClickSettingsPage]);
}

TouchSettings *TabDialog::touchSettingsPage() const {
    return static_cast<TouchSettings *>(pages_[TouchSettingsPage]);
}

edgeAccelerationTab *TabDialog::edgeAccelerationPage() const {
    return static_cast<edgeAccelerationTab *>(pages_[EdgeAccelerationPage]);
}

// The page exists even when its tab is not shown, so Ok, Apply and Cancel can call it without a
// check.
toolsTab *TabDialog::toolsPage() const {
    return static_cast<toolsTab *>(pages_[ToolsPage]);
}

}  // namespace korvex::panel
