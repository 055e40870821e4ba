#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class ClickSettings;
}

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

class ClickSettingsImageWidget;
class clickAreaBoxWidget;

// The "Click Settings" page: the driver's right-click emulation and the desktop's double-click
// tolerance. Values go into the device model at once; the driver and the desktop hear of them
// on Apply or OK.
class ClickSettingsTab : public QDialog {
    Q_OBJECT

public:
    static constexpr int rightClickAreaOnEnable = 1000;
    static constexpr int rightClickDelayOnEnable = 150;

    ClickSettingsTab(QWidget *parent, model::QWDriverInterface *deviceModel);
    ~ClickSettingsTab() override;

    void loadSettings();

    ClickSettingsImageWidget *imageWidget() const { return imageWidget_; }
    clickAreaBoxWidget *rightClickAreaBox() const { return rightClickAreaBox_; }
    clickAreaBoxWidget *doubleClickAreaBox() const { return doubleClickAreaBox_; }

signals:
    void settingsChanged();

private slots:
    void on_doubleClickAreaSlider_valueChanged(int value);
    void on_doubleClickAreaDecreaseButton_clicked();
    void on_doubleClickAreaIncreaseButton_clicked();
    void on_rightClickAreaSlider_valueChanged(int value);
    void on_rightClickAreaDecreaseButton_clicked();
    void on_rightClickAreaIncreaseButton_clicked();
    void on_rightClickDelayDecreaseButton_clicked();
    void on_rightClickDelayIncreaseButton_clicked();
    void on_doubleClickDelayDecreaseButton_clicked();
    void on_doubleClickDelayIncreaseButton_clicked();
    void on_rightClickCheckBox_stateChanged(int state);
    void on_doubleClickDelaySlider_valueChanged(int value);
    void on_rightClickDelaySlider_valueChanged(int value);

private:
    void enableRightClickControls(bool enabled);
    void disableRightClick();
    void disableDoubleClickControls();
    // Stores the sliders' area and delay as an enabled right-click; the device model turns a
    // zero area or delay into a disabled one.
    void storeRightClick();
    void sendSlidersAsRightClick(bool enabled);
    void storeDoubleClick();

    std::unique_ptr<Ui::ClickSettings> ui_;
    model::QWDriverInterface *deviceModel_;
    ClickSettingsImageWidget *imageWidget_;
    clickAreaBoxWidget *rightClickAreaBox_;
    clickAreaBoxWidget *doubleClickAreaBox_;
    bool valuesLoaded = false;
};

}  // namespace korvex::panel
