#pragma once

#include <QDialog>
#include <array>

#include "panel/brandingresources.h"

class QDialogButtonBox;
class QKeyEvent;
class QPushButton;
class QTabWidget;

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

class CalibrationTab;
class ClickSettingsTab;
class ScreenSelectionTab;
class TouchSettings;
class edgeAccelerationTab;
class toolsTab;

// The control panel: the setting pages in a tab widget above "Ok", "Cancel" and "Apply". The
// settings pages stay locked until a display with a controller is chosen; the buttons apply,
// commit or discard the device model's pending changes.
class TabDialog : public QDialog {
    Q_OBJECT

public:
    // The pages in their tab order.
    enum Page {
        ScreenSelectionPage,
        CalibrationPage,
        ClickSettingsPage,
        TouchSettingsPage,
        EdgeAccelerationPage,
        ToolsPage,
        PageCount
    };
    // The position of a page that is not shown.
    static constexpr int notAdded = 99;

    TabDialog(QWidget *parent, model::QWDriverInterface *deviceModel);
    ~TabDialog() override;

    int tabPosition(Page page) const { return positions_[page]; }
    QTabWidget *tabWidget() const { return tabWidget_; }
    QPushButton *applyButton() const { return applyButton_; }
    ScreenSelectionTab *screenSelectionTab() const { return screenSelectionTab_; }
    CalibrationTab *calibrationTab() const { return calibrationTab_; }
    ClickSettingsTab *clickSettingsPage() const { return clickSettingsPage_; }
    TouchSettings *touchSettingsPage() const { return touchSettingsPage_; }
    edgeAccelerationTab *edgeAccelerationPage() const { return edgeAccelerationPage_; }
    toolsTab *toolsPage() const { return toolsPage_; }

public slots:
    void gotFocus(int index);
    void okClicked();
    void cancelClicked();
    void applyClicked();
    void enableSettingsTabs();
    void disableSettingsTabs();
    void evaluateApplyButtonState();
    void setInitialFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void forwardDialogKeys();
    void addPage(Page page, QWidget *widget, const char *label, bool shown);
    void setSettingsTabsEnabled(bool enabled);
    QPushButton *addButton(const char *text, int role);

    // The four settings pages (tabdialogsettingspages.cpp).
    void createSettingsPages();
    QWidget *settingsPage(Page page) const;
    void connectSettingsPages();
    void loadSettingsPage(Page page);
    void stopScreenCleaning();
    void commitConfiguration();

    // Built before any page: the first page shows its logo.
    BrandingResources branding_;
    model::QWDriverInterface *deviceModel_;
    QTabWidget *tabWidget_;
    QDialogButtonBox *buttonBox_ = nullptr;
    QPushButton *applyButton_ = nullptr;
    ScreenSelectionTab *screenSelectionTab_ = nullptr;
    CalibrationTab *calibrationTab_ = nullptr;
    ClickSettingsTab *clickSettingsPage_ = nullptr;
    TouchSettings *touchSettingsPage_ = nullptr;
    edgeAccelerationTab *edgeAccelerationPage_ = nullptr;
    toolsTab *toolsPage_ = nullptr;
    std::array<int, PageCount> positions_{};
};

}  // namespace korvex::panel
