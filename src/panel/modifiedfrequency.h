#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

namespace Ui {
class ModifiedFrequency;
}

namespace korvex::panel {

// Asks whether the controller's stored configuration should come back, and brings it back by
// itself when the countdown on the Revert button runs out.
class ModifiedFrequency : public QDialog {
    Q_OBJECT

public:
    ModifiedFrequency(QWidget *parent, int seconds);
    ~ModifiedFrequency() override;

    int secondsLeft() const { return seconds_; }

signals:
    void revertToCurrentConfiguration();

public slots:
    void on_pushButtonRevert_clicked();
    void on_pushButtonKeep_clicked();
    void timeout();

private:
    void showSecondsLeft();

    std::unique_ptr<Ui::ModifiedFrequency> ui_;
    int seconds_;
    QTimer timer_;
};

}  // namespace korvex::panel
