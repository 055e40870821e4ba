#pragma once

#include <array>

#include "panel/tabdialog.h"

class QWidget;

namespace korvex::model {
class QWDriverInterface;
struct GlobalSettings;
}  // namespace korvex::model

namespace korvex::panel {

class BrandingResources;

// What the control panel knows of one of its pages. The dialog walks the table of these to
// create the pages, add their tabs, lock the settings tabs and activate the current page, so
// a new page is one row here and its value in TabDialog::Page.
struct TabDialogPage {
    TabDialog::Page page;
    // Marked for the translators; translated in the TabDialog context when the tab is added.
    const char *label;
    // Builds the page with the tab widget as its parent and ties its signals to the dialog.
    QWidget *(*create)(TabDialog &dialog, QWidget *parent, model::QWDriverInterface *deviceModel,
                       const BrandingResources *branding);
    // The pane switch: whether the configuration shows the page's tab.
    bool (*shown)(const model::GlobalSettings &settings);
    // Runs each time the page's tab becomes current.
    void (*activate)(QWidget &page);
    // The tab at this row's position stays locked until a display with a controller is chosen.
    bool settingsPage;
};

// Every page, created whether or not its tab is shown, in tab order: the row at index N is
// the page TabDialog::Page N.
extern const std::array<TabDialogPage, TabDialog::PageCount> tabDialogPages;

}  // namespace korvex::panel
