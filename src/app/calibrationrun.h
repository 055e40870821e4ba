#pragma once

#include "app/commandlinestate.h"
#include "calscreen/calibrationwindow.h"

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::app {

// The calibration window settings of the command-line run: one display, the options' point
// count, inset and mode, and no verification stage.
calscreen::CalibrationWindowSettings commandLineCalibrationSettings(
    const model::QWDriverInterface &model, const CommandLineState &state);

}  // namespace korvex::app
