#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

#include "calscreen/controllerscan.h"

namespace Ui {
class SelectController;
}

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

// Asks the user to touch the sensor that belongs to a display: every controller is polled in
// turn for a sustained touch, and the controller whose finger lifts first after enough
// reports is assigned to the display.
class SelectController : public QDialog {
    Q_OBJECT

public:
    static constexpr int reportThreshold = 4;

    SelectController(QWidget *parent, model::QWDriverInterface *deviceModel, int display);
    ~SelectController() override;

    bool isCancelled() const { return cancelled_; }
    int validReports() const { return validReports_; }
    int pollIndex() const { return scan_.index(); }

public slots:
    void timeoutPollControllerState();

private:
    std::unique_ptr<Ui::SelectController> ui_;
    model::QWDriverInterface *deviceModel_;
    int display_;
    int initialController_;
    calscreen::ControllerScan scan_;
    int validReports_ = 0;
    bool cancelled_ = true;
    QTimer pollTimer_;
};

}  // namespace korvex::panel
