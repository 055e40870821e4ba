#include "panel/controlpanel.h"

namespace korvex::panel {

// The tabbed dialog (TabDialog) arrives here; until then the run says so and ends.
int runControlPanel(model::QWDriverInterface &, std::ostream &errors) {
    errors << "velmora: the control panel is not available in this build\n";
    return 0;
}

}  // namespace korvex::panel
