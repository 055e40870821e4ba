#include "panel/communicationdialog.h"

#include <QCoreApplication>
#include <QPainter>

#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "platform/system/displays.h"

namespace korvex::panel {

QPoint centredCorner(int left, int top, int right, int bottom, QSize box) {
    // For a display from (0, 0) to (1920, 1080) and a box of 275 by 75 this gives 960 - 137 = 823
    // and 540 - 37 = 503.
    return {left + (right - left) / 2 - box.width() / 2,
            top + (bottom - top) / 2 - box.height() / 2};
}

void registerCommunicationHooks(model::QWDriverInterface &deviceModel, communicationDialog &box) {
    // Both hooks hold a reference to the box, so it has to outlive them.
    deviceModel.setBeginCommunicationHook([&box] { box.showCentered(); });
    deviceModel.setEndCommunicationHook([&box] { box.hide(); });
}

communicationDialog::communicationDialog(QWidget *parent, model::QWDriverInterface *deviceModel)
    : QDialog(parent), deviceModel_(deviceModel) {
    resize(boxWidth, boxHeight);
    repaint();
}

void communicationDialog::showCentered() {
    // Without a display record the box stays where it was.
    if (const model::DisplayRecord *display =
            deviceModel_->displayRecord(deviceModel_->currentDisplay())) {
        const platform::DisplayRect &rectangle = display->rectangle;
        move(centredCorner(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom,
                           size()));
    }
    // Changing the window flags hides a window, so this has to come before show.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setModal(true);
    show();
    // The driver traffic that follows blocks the event loop, so the box must be drawn now.
    repaint();
    // Lets the window system's pending events through while clicks and keys stay queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void communicationDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // One pixel smaller each way, because a one-pixel pen draws the right and bottom lines just
    // outside the rectangle.
    const QRect frame(0, 0, width() - 1, height() - 1);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(240, 240, 240));
    painter.drawRect(frame);
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    painter.drawText(
        frame, Qt::AlignCenter,
        QCoreApplication::translate(
            "communicationDialog",
            "Communicating with Driver / Controller\n\nPlease do not touch the screen."));
}

}  // namespace korvex::panel
