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
    // The pages in their tab order; tabdialogpages.cpp holds a row for each.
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
    ScreenSelectionTab *screenSelectionTab() const;
    ClickSettingsTab *clickSettingsPage() const;
    TouchSettings *touchSettingsPage() const;
    edgeAccelerationTab *edgeAccelerationPage() const;
    toolsTab *toolsPage() const;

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
    void addPages();
    void forwardDialogKeys();
    void setSettingsTabsEnabled(bool enabled);
    QPushButton *addButton(const char *text, int role);

    // Built before any page: the first page shows its logo.
    BrandingResources branding_;
    model::QWDriverInterface *deviceModel_;
    QTabWidget *tabWidget_;
    QDialogButtonBox *buttonBox_ = nullptr;
    QPushButton *applyButton_ = nullptr;
    std::array<QWidget *, PageCount> pages_{};
    std::array<int, PageCount> positions_{};
};

}  // namespace korvex::panel
