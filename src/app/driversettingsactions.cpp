#include "app/driversettingsactions.h"

namespace korvex::app {

// These arrive with the device model's driver settings (setEEPROMEnableAll,
// revertSettings, applyStoredDoubleClick); until then the run says what it skipped.
namespace {

void reportMissing(const char *option, const char *action, std::ostream &errors) {
    errors << "velmora: " << option << " (" << action
           << ") is not available in this build; nothing was changed\n";
}

}  // namespace

void applyEepromUse(model::QWDriverInterface &, int, std::ostream &errors) {
    reportMissing("-e", "EEPROM use", errors);
}

void reloadStoredSettings(model::QWDriverInterface &, std::ostream &errors) {
    reportMissing("-k", "reload settings", errors);
}

void applyStoredDoubleClick(model::QWDriverInterface &, std::ostream &errors) {
    reportMissing("-u", "double-click settings", errors);
}

}  // namespace korvex::app
