#pragma once

#include <ostream>

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::app {

// The one-shot actions on the drivers' stored settings: -e, -k and -u.
void applyEepromUse(model::QWDriverInterface &model, int value, std::ostream &errors);
void reloadStoredSettings(model::QWDriverInterface &model, std::ostream &errors);
void applyStoredDoubleClick(model::QWDriverInterface &model, std::ostream &errors);

}  // namespace korvex::app
