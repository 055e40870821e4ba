#pragma once

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::app {

// A run that ended without its clean-up (killed outright, a crash, power lost under it) can
// leave controllers in calibration mode, where touches no longer move the pointer, and the
// drivers keep that mode until a replug. Only one velmora runs on the machine, so at its start
// no calibration owns the mode: every controller leaves it, and the current controller stays
// the one it was.
void leaveUnownedCalibrationMode(model::QWDriverInterface &model);

}  // namespace korvex::app
