#pragma once

#include <QDialog>
#include <memory>

#include "app/commandlinestate.h"

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::app {

// The window of the command-line calibration run: a frameless dialog titled "CalWindow" over
// exactly one display, holding the calibration screen without its verification stage. It is
// shown when this returns; the screen closes it when it is done, which ends the event loop.
std::unique_ptr<QDialog> buildCalibrationWindow(model::QWDriverInterface &model,
                                                const CommandLineState &state);

}  // namespace korvex::app
