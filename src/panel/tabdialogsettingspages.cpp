// The control panel's four settings pages: Click Settings, Touch Settings, Edge Acceleration
// and Tools. Each is built over the device model with the tab widget as its parent, says
// settingsChanged() after every change, and loads the device model's values when its tab
// becomes current. The Tools page also ends a running screen cleaning and writes a pending
// configuration choice when the dialog applies or closes.
#include <QTabWidget>

#include "panel/clicksettingstab.h"
#include "panel/edgeaccelerationtab.h"
#include "panel/tabdialog.h"
#include "panel/toolstab.h"
#include "panel/touchsettings.h"

namespace korvex::panel {

// Every page is created, whether or not its tab is shown.
void TabDialog::createSettingsPages() {
    clickSettingsPage_ = new ClickSettingsTab(tabWidget_, deviceModel_);
    touchSettingsPage_ = new TouchSettings(tabWidget_, deviceModel_);
    edgeAccelerationPage_ = new edgeAccelerationTab(tabWidget_, deviceModel_);
    toolsPage_ = new toolsTab(tabWidget_, deviceModel_);
}

QWidget *TabDialog::settingsPage(Page page) const {
    switch (page) {
        case ClickSettingsPage:
            return clickSettingsPage_;
        case TouchSettingsPage:
            return touchSettingsPage_;
        case EdgeAccelerationPage:
            return edgeAccelerationPage_;
        case ToolsPage:
            return toolsPage_;
        default:
            return nullptr;
    }
}

void TabDialog::connectSettingsPages() {
    connect(clickSettingsPage_, &ClickSettingsTab::settingsChanged, this,
            &TabDialog::evaluateApplyButtonState);
    connect(touchSettingsPage_, &TouchSettings::settingsChanged, this,
            &TabDialog::evaluateApplyButtonState);
    connect(edgeAccelerationPage_, &edgeAccelerationTab::settingsChanged, this,
            &TabDialog::evaluateApplyButtonState);
    connect(toolsPage_, &toolsTab::settingsChanged, this, &TabDialog::evaluateApplyButtonState);
}

void TabDialog::loadSettingsPage(Page page) {
    switch (page) {
        case ClickSettingsPage:
            clickSettingsPage_->loadSettings();
            break;
        case TouchSettingsPage:
            touchSettingsPage_->loadSettings();
            break;
        case EdgeAccelerationPage:
            edgeAccelerationPage_->loadSettings();
            break;
        default:
            toolsPage_->loadSettings();
            break;
    }
}

// On Ok, Apply and Cancel, whether or not the Tools tab is shown.
void TabDialog::stopScreenCleaning() {
    toolsPage_->stopScreenCleaning();
}

// On Ok and Apply, never on Cancel.
void TabDialog::commitConfiguration() {
    toolsPage_->commitConfiguration();
}

}  // namespace korvex::panel
