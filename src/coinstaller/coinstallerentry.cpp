#include "coinstaller/coinstallerinterface.h"
#include "coinstaller/launchsequence.h"
#include "coinstaller/qwregistry.h"
#include "platform/hive/registry.h"
#include "platform/system/platformversion.h"

namespace korvex::coinstaller {

namespace {

// Windows Vista and later run a finish-install action after the device
// installation proper; asking for it defers the launch sequence until then.
void requestFinishInstallAction(KorvexDeviceInfoSet *deviceInfoSet,
                                KorvexDeviceInfoData *deviceInfoData) {
    if (deviceInfoSet == nullptr || deviceInfoSet->getDeviceInstallParams == nullptr ||
        deviceInfoSet->setDeviceInstallParams == nullptr) {
        return;
    }
    KorvexDeviceInstallParams params{};
    if (deviceInfoSet->getDeviceInstallParams(deviceInfoSet, deviceInfoData, &params) == 0) {
        return;
    }
    params.FlagsEx |= DI_FLAGSEX_FINISHINSTALL_ACTION;
    deviceInfoSet->setDeviceInstallParams(deviceInfoSet, deviceInfoData, &params);
}

uint32_t finishInstallWizard(KorvexDeviceInfoSet *deviceInfoSet,
                             KorvexDeviceInfoData *deviceInfoData) {
    const auto version = platform::platformVersion();
    if (version && version->majorVersion > 5) {
        requestFinishInstallAction(deviceInfoSet, deviceInfoData);
        return NO_ERROR;
    }
    // No deferred action before Vista (or no version to tell): the work is done now.
    const platform::RegistryHive hive;
    QWRegistry(hive).WriteDWORDValue("CoInstallerDetectedWinXP", 1);
    runLaunchSequence(hive);
    return NO_ERROR;
}

uint32_t coInstall(uint32_t installFunction, KorvexDeviceInfoSet *deviceInfoSet,
                   KorvexDeviceInfoData *deviceInfoData, KorvexCoInstallerContext *context) {
    switch (installFunction) {
        case DIF_INSTALLDEVICE:
            return context != nullptr && context->PostProcessing != 0
                       ? NO_ERROR
                       : ERROR_DI_POSTPROCESSING_REQUIRED;
        case DIF_NEWDEVICEWIZARD_FINISHINSTALL:
            return finishInstallWizard(deviceInfoSet, deviceInfoData);
        case DIF_FINISHINSTALL_ACTION: {
            const platform::RegistryHive hive;
            runLaunchSequence(hive);
            return NO_ERROR;
        }
        default:
            return NO_ERROR;
    }
}

}  // namespace

}  // namespace korvex::coinstaller

extern "C" __attribute__((visibility("default"))) uint32_t KORVEXCoInstaller(
    uint32_t installFunction, KorvexDeviceInfoSet *deviceInfoSet,
    KorvexDeviceInfoData *deviceInfoData, KorvexCoInstallerContext *context) {
    // The co-installer never fails a device installation, not even when it runs out
    // of memory.
    try {
        return korvex::coinstaller::coInstall(installFunction, deviceInfoSet, deviceInfoData,
                                              context);
    } catch (...) {
        return korvex::coinstaller::NO_ERROR;
    }
}
