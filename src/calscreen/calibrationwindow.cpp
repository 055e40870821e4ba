/*
 * Applies one run's settings to a new calibration screen and lays a frameless dialog over the
 * chosen display.
 */
#include "calscreen/calibrationwindow.h"

#include <QGridLayout>

#include "calscreen/calibrationwidget.h"
#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "platform/system/displays.h"

namespace korvex::calscreen {

CalibrationWindow::CalibrationWindow(model::QWDriverInterface &model,
                                     const CalibrationWindowSettings &settings, QWidget *parent)
    : QDialog(parent), screen_(new calibrationWidget(this, &model)) {
    screen_->setPointCount(settings.pointCount);
    screen_->setInset(settings.inset);
    model.setCurrentDisplay(settings.displayIndex);
    screen_->setCalibrationMode(settings.mode);
    screen_->setVerificationEnabled(settings.verificationEnabled);

    auto *layout = new QGridLayout;
    // Any margin would leave a strip of the dialog uncovered around the screen.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen_, 0, 0);
    setLayout(layout);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose, settings.deleteOnClose);
    // Without a record for the index, the dialog keeps the geometry Qt gives it. Right and bottom
    // are exclusive: left 1920 and right 3840 give a width of 1920.
    if (const model::DisplayRecord *record = model.displayRecord(settings.displayIndex)) {
        const platform::DisplayRect &rectangle = record->rectangle;
        setGeometry(rectangle.left, rectangle.top, rectangle.right - rectangle.left,
                    rectangle.bottom - rectangle.top);
    }
    setWindowTitle(QStringLiteral("CalWindow"));
    // The screen needs the focus for a key press to reach it and end the session.
    screen_->setFocus();
}

}  // namespace korvex::calscreen
