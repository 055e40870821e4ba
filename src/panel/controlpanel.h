#pragma once

#include <ostream>

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

// Opens the control panel on the device model and runs the event loop until it
// closes; returns the loop's result. Errors that keep it from opening go to errors.
int runControlPanel(model::QWDriverInterface &model, std::ostream &errors);

}  // namespace korvex::panel
