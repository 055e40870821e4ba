#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

namespace Ui {
class TouchSettings;
}

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

// The "Touch Settings" page: when the driver reports a touch and how a touch sounds. Values go
// into the device model at once; the driver hears of them on Apply or OK.
class TouchSettings : public QDialog {
    Q_OBJECT

public:
    TouchSettings(QWidget *parent, model::QWDriverInterface *deviceModel);
    ~TouchSettings() override;

    void loadSettings();

signals:
    void settingsChanged();

private slots:
    void on_avancedEnableTouchSoundCheckBox_stateChanged(int state);
    void on_touchNormalButton_clicked();
    void on_touchDownButton_clicked();
    void on_touchUpButton_clicked();
    void on_systemSoundEventButton_clicked();
    void on_legacyBeepButton_clicked();
    void on_basicEnableTouchSoundCheckBox_stateChanged(int state);

private:
    void store(uint32_t mode, uint32_t sound);
    void enableSoundTypeButtons(bool enabled);
    // The sound type the (possibly hidden) radio buttons hold.
    uint32_t chosenSoundType() const;

    std::unique_ptr<Ui::TouchSettings> ui_;
    model::QWDriverInterface *deviceModel_;
    // Loading moves the check boxes, whose slots would otherwise store the values just read
    // back into the model as if the user had changed them.
    bool loading_ = false;
};

}  // namespace korvex::panel
