/*
 * Stores the EEEnable value under a controller's parameters key and then asks the driver to reload
 * its settings. The all-controllers form selects each list entry in turn and calls the single
 * form, which works on the current controller only.
 */
#include "link/ioctlcodes.h"
#include "model/controllerrecord.h"
#include "model/qwdriverinterface.h"
#include "model/qwregistry.h"
#include "platform/hive/registryoperation.h"

namespace korvex::model {

void QWDriverInterface::setEEPROMEnable(uint32_t value) {
    const platform::RegistryOperation hiveOperation;
    // Only an existing parameters key: the driver's installation owns those keys.
    if (const ControllerRecord *record = currentControllerRecord()) {
        registry_->WriteDWORDValue(record->parametersKey, "EEEnable", value, true);
    }
    beginCommunication();
    uint32_t size = 0;
    // The request carries no data, hence the null buffer and zero size. It is sent even when no
    // controller record was found and nothing was written.
    driverRequest(link::IOCTL_RELOAD_SETTINGS, nullptr, size);
    endCommunication();
}

void QWDriverInterface::setEEPROMEnableAll(uint32_t value) {
    const platform::RegistryOperation hiveOperation;
    beginCommunication();
    for (int32_t index = 0; index < controllerCount(); ++index) {
        selectController(index, false, true);
        setEEPROMEnable(value);
    }
    endCommunication();
}

}  // namespace korvex::model
