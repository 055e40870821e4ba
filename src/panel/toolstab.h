#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "panel/drawingtestwidget.h"

class QPushButton;

namespace Ui {
class Tools;
}

namespace korvex::model {
class ControllerConfigurations;
class QWDriverInterface;
}  // namespace korvex::model

namespace korvex::panel {

// The "Tools" page: the full-screen drawing test, the controller's identification, a pause of
// the touch screen for cleaning, and the choice among the controller configurations that the
// scripts define. A chosen configuration is written only when the dialog commits it.
class toolsTab : public QDialog {
    Q_OBJECT

public:
    static constexpr int cleaningSeconds = 15;
    static constexpr int cleaningTickMs = 1000;
    static constexpr int drawingButtonWidth = 100;
    static constexpr int drawingButtonHeight = 40;

    toolsTab(QWidget *parent, model::QWDriverInterface *deviceModel);
    // Ends a running cleaning, so that no way out of the panel leaves the touch screen dead.
    ~toolsTab() override;

    void loadSettings();
    void stopScreenCleaning();
    void commitConfiguration();

    bool isCleaningActive() const { return cleaningActive; }
    int secondsLeft() const { return cleaningSecondsLeft; }
    int pendingChoice() const { return pendingConfiguration; }
    // The drawing test's window and canvas while the test is open.
    QDialog *drawingTest() const { return drawingDialog_; }
    drawingTestWidget *drawingCanvas() const { return drawingCanvas_; }

signals:
    void settingsChanged();

private slots:
    void exitButtonClicked();
    void screenCleaningTimeout();
    void on_controllerInfoButton_clicked();
    void on_screenCleaningButton_clicked();
    void on_drawingTestButton_clicked();
    void clearButtonClicked();
    void on_comboBoxConfigurations_activated(int index);

private:
    void fillConfigurations(model::ControllerConfigurations &configurations);
    void showCleaningCount();
    // Runs the work on the controller that is being cleaned, even when another one became
    // current meanwhile, and leaves the current one as it was.
    template <typename Work>
    void onCleanedController(Work work);
    QPushButton *addDrawingButton(const char *text, int top);

    std::unique_ptr<Ui::Tools> ui_;
    model::QWDriverInterface *deviceModel_;
    QTimer cleaningTimer;
    int cleaningSecondsLeft = cleaningSeconds;
    bool cleaningActive = false;
    int32_t cleanedController_ = -1;
    int pendingConfiguration = -1;
    QPointer<QDialog> drawingDialog_;
    QPointer<drawingTestWidget> drawingCanvas_;
};

}  // namespace korvex::panel
