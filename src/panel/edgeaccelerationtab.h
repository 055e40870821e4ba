#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <cstddef>
#include <memory>

#include "panel/edgeaccerationtestdialog.h"

namespace Ui {
class edgeAccelerationTab;
}

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

class edgeAccelerationWidget;

// The "Edge Acceleration" page: the width of the driver's acceleration band along each screen
// edge, set by dragging handles on a picture of the monitor, and a full-screen test of them.
class edgeAccelerationTab : public QDialog {
    Q_OBJECT

public:
    edgeAccelerationTab(QWidget *parent, model::QWDriverInterface *deviceModel);
    ~edgeAccelerationTab() override;

    void loadSettings();

    edgeAccelerationWidget *bands() const { return bands_; }
    // The test screen last opened, while it is open.
    EdgeAccerationTestDialog *testScreen() const { return testScreen_; }
    QRect testedDisplay() const { return testedDisplay_; }

signals:
    void settingsChanged();

private slots:
    void on_testAccelerationButton_clicked();
    void leftEdgeProcessed(float value);
    void topEdgeProcessed(float value);
    void rightEdgeProcessed(float value);
    void bottomEdgeProcessed(float value);

private:
    // Edges in the device model's order: left, top, right, bottom.
    void storeEdge(size_t edge, float bandWidth);

    std::unique_ptr<Ui::edgeAccelerationTab> ui_;
    model::QWDriverInterface *deviceModel_;
    edgeAccelerationWidget *bands_;
    QRect testedDisplay_;
    QPointer<EdgeAccerationTestDialog> testScreen_;
};

}  // namespace korvex::panel
