#pragma once

#include <ostream>

#include "app/commandlinestate.h"

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::app {

// The command-line calibration run: the full-screen calibration window on one
// display, without the control panel. Returns the run's exit code.
int runCalibrationWindow(model::QWDriverInterface &model, const CommandLineState &state,
                         std::ostream &errors);

}  // namespace korvex::app
