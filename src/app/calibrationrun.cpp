#include "app/calibrationrun.h"

namespace korvex::app {

// Arrives with the calibration screen. Without it no window could end the event
// loop, so the run stops here and says that the calibration did not happen.
int runCalibrationWindow(model::QWDriverInterface &, const CommandLineState &state,
                         std::ostream &errors) {
    errors << "velmora: the calibration screen is not available in this build; the "
           << state.pointCount << "-point calibration was not run\n";
    return 1;
}

}  // namespace korvex::app
