// The control panel's four settings pages: Click Settings, Touch Settings, Edge Acceleration
// and Tools. Each is built over the device model with the tab widget as its parent, says
// settingsChanged() after every change, and loads the device model's values when its tab
// becomes current. The Tools page also ends a running screen cleaning and writes a pending
// configuration choice when the dialog applies or closes.
//
// SETTINGS PAGES: until the pages are part of the build, the functions below have nothing to
// build or call, so the pages' tabs stay at position 99. Each function names what it does
// once they exist.
#include "panel/tabdialog.h"

namespace korvex::panel {

// Creates ClickSettingsTab, TouchSettings, edgeAccelerationTab and toolsTab, in this order,
// each (tabWidget_, deviceModel_). Every page is created, whether or not its tab is shown.
void TabDialog::createSettingsPages() {}

// The created page of ClickSettingsPage, TouchSettingsPage, EdgeAccelerationPage or
// ToolsPage; null while it does not exist.
QWidget *TabDialog::settingsPage(Page) const {
    return nullptr;
}

// Connects each settings page's settingsChanged() to evaluateApplyButtonState().
void TabDialog::connectSettingsPages() {}

// Runs the page's loadSettings().
void TabDialog::loadSettingsPage(Page) {}

// toolsTab::stopScreenCleaning(): on Ok, Apply and Cancel, shown or not.
void TabDialog::stopScreenCleaning() {}

// toolsTab::commitConfiguration(): on Ok and Apply, never on Cancel.
void TabDialog::commitConfiguration() {}

}  // namespace korvex::panel
