#pragma once

#include <QDialog>
#include <memory>

class QKeyEvent;

namespace Ui {
class ScreenSelection;
}

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

class BrandingResources;
class ScreenSelectionWidget;

// The first page of the control panel: the user picks the display to work on, and the page
// makes the right controller of that display current, asking for a touch when the display
// has several.
class ScreenSelectionTab : public QDialog {
    Q_OBJECT

public:
    ScreenSelectionTab(QWidget *parent, model::QWDriverInterface *deviceModel,
                       const BrandingResources *branding);
    ~ScreenSelectionTab() override;

    void selectDisplayIndex(int index);
    void gotFocus();
    void stopAutoCalibration();
    // A digit key from 0 to 8 selects the first display of that number; false when the key
    // selected nothing.
    bool selectDisplayByKey(int key);
    ScreenSelectionWidget *picture() const { return picture_; }

signals:
    void displayWithControllersSelected();
    void displayWithoutControllersSelected();

public slots:
    void processDisplaySet(int displayNum);
    void processDisplaySetVisuallyOnly(int currentDisplayIndex);
    void autoCalibrate();
    void revertToCurrentConfiguration();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void keepInformationHeight();
    void showDisplayInformation(int index);
    void selectControllerOfDisplay(int controllerIndex);
    void checkConfiguration();

    std::unique_ptr<Ui::ScreenSelection> ui_;
    ScreenSelectionWidget *picture_;
    model::QWDriverInterface *deviceModel_;
};

}  // namespace korvex::panel
