#pragma once

#include <memory>

#include "panel/tabdialog.h"

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

// The control panel as the program shows it: a dialog of fixed size with a close button,
// already shown. The caller runs the event loop until it closes.
std::unique_ptr<TabDialog> openControlPanel(model::QWDriverInterface &model);

}  // namespace korvex::panel
