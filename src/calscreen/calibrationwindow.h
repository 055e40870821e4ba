#pragma once

#include <QDialog>
#include <cstdint>

#include "model/calibrationkind.h"

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::calscreen {

class calibrationWidget;

// What a calibration run asks of its window.
struct CalibrationWindowSettings {
    int32_t displayIndex;  // index into the device model's display list
    int pointCount;
    int inset;  // percent
    model::CalibrationMode mode;
    bool verificationEnabled;
    bool deleteOnClose;
};

// The window of every calibration run: a frameless dialog titled "CalWindow" over exactly the
// display's rectangle, holding the calibration screen alone. The screen closes it when it is
// done; the caller shows it and runs the event loop.
class CalibrationWindow : public QDialog {
    Q_OBJECT

public:
    CalibrationWindow(model::QWDriverInterface &model, const CalibrationWindowSettings &settings,
                      QWidget *parent = nullptr);

    calibrationWidget *screen() const { return screen_; }

private:
    calibrationWidget *screen_;
};

}  // namespace korvex::calscreen
