#include "model/qwdriverinterface.h"

namespace korvex::model {

int32_t QWDriverInterface::loadControllerSettings() {
    loadDriverSettings();
    identifyController(identificationText_, identificationLength_);
    loadScriptConfiguration();
    return 0;
}

void QWDriverInterface::loadDriverSettings() {}

void QWDriverInterface::loadScriptConfiguration() {}

}  // namespace korvex::model
