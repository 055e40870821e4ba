#pragma once

#include <QDialog>
#include <QRect>

class QPushButton;

namespace korvex::panel {

class edgeAccelerationWidget;

// The full-screen test of the edge bands: the bands at their size on the display under test and
// an "End Test" button in its centre. It changes nothing in the driver or the device model.
class EdgeAccerationTestDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int endButtonWidth = 100;
    static constexpr int endButtonHeight = 75;

    // The four values are the page widget's edge positions.
    EdgeAccerationTestDialog(QWidget *parent, const QRect &display, float left, float top,
                             float right, float bottom);

    edgeAccelerationWidget *bands() const { return bands_; }
    QPushButton *endButton() const { return endButton_; }

public slots:
    void closeFullscreenButtonClicked();

private:
    edgeAccelerationWidget *bands_;
    QPushButton *endButton_;
};

}  // namespace korvex::panel
