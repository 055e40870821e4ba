#pragma once

#include <QDialog>

class QPaintEvent;

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

// The box that asks the user to keep their hands off the screen while the device model
// talks to the driver and the controller. One lives for the whole run; the device model's
// communication hooks show and hide it.
class communicationDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int boxWidth = 275;
    static constexpr int boxHeight = 75;

    communicationDialog(QWidget *parent, model::QWDriverInterface *deviceModel);

    // Shows the box modally in the centre of the display the device model works on.
    void showCentered();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    model::QWDriverInterface *deviceModel_;
};

// The box's show and hide become the device model's begin and end hooks, which it keeps only
// while its communication box setting is on.
void registerCommunicationHooks(model::QWDriverInterface &deviceModel, communicationDialog &box);

// The top-left corner that centres a box of this size on the rectangle; each halving
// truncates towards zero.
QPoint centredCorner(int left, int top, int right, int bottom, QSize box);

}  // namespace korvex::panel
